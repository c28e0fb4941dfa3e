/*
 * Adapts the sampled-tone page for the Parameter Edit page. Its split tabs are the publish
 * variant, the wave-parameter and sampling base areas and the user-tone test come from the
 * Sampling and ToneCommon data tables, and the Points tab's handle presses are passed on through
 * the page's own signal. A companion tone page's common controls are placed in the page's tone
 * box.
 */
#include "paramedit/samplingeditorwidgetforpublish.h"

#include "ui_samplingeditorwidget.h"

#include "editor/editorpageregistry.h"
#include "editors/sampling/samplingsplitpointunitwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "paramedit/samplingsplitunitwidgetforpublish.h"
#include "psdata/sampling.h"
#include "psdata/tonecommon.h"

#include <QHBoxLayout>

namespace kyv::ted::gui {

SamplingEditorWidgetForPublish::SamplingEditorWidgetForPublish(QWidget *parent)
    : SamplingEditorWidget(parent)
{
}

SamplingSplitUnitWidget *SamplingEditorWidgetForPublish::createSplitUnit(int splitNumber)
{
    return new SamplingSplitUnitWidgetForPublish(splitNumber, this);
}

unsigned int SamplingEditorWidgetForPublish::waveParamBaseArea(unsigned int toneNumber)
{
    return kyv::ted::data::Sampling::memUserWaveParamBaseArea(toneNumber);
}

unsigned int SamplingEditorWidgetForPublish::samplingBaseArea(unsigned int toneNumber)
{
    return kyv::ted::data::Sampling::memUserSamplingBaseArea(toneNumber);
}

bool SamplingEditorWidgetForPublish::isMemUserTone(unsigned int toneNumber)
{
    return kyv::ted::data::ToneCommon::isMemUserTone(toneNumber);
}

void SamplingEditorWidgetForPublish::initialize()
{
    SamplingEditorWidget::initialize();
    // The press or release is re-emitted with its split number. Every split unit connects to this
    // page signal and acts only on its own split.
    connect(ui()->splitPoints, &SamplingSplitPointUnitWidget::mouseButtonStateChanged, this,
            &SamplingEditorWidgetForPublish::splitEditorMouseButtonStateChanged);
}

void SamplingEditorWidgetForPublish::assignToneEditorWidget(ToneEditorWidget *tonePage)
{
    if (!tonePage)
        return;
    QWidget *toneBase = ui()->toneBase;
    // A second tone page replaces the first one's row.
    delete toneBase->layout();
    // The row holds only the tone page's common controls, with 3-pixel margins and spacing.
    auto *row = new QHBoxLayout(toneBase);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(3);
    row->addWidget(tonePage->commonBase());
}

ZQ_REGISTER_EDITOR_PAGE(SamplingEditorWidgetForPublish)

}  // namespace kyv::ted::gui

#include "moc_samplingeditorwidgetforpublish.cpp"
