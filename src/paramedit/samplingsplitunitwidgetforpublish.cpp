/*
 * Gives each split tab of the Parameter Edit sampled-tone page its wave-parameter unit's start,
 * loop and end dials. assignWaveParamUnit moves them into a hidden, labelled box, keeps the unit
 * in a guarded pointer, relays its pointChanged signal out through this unit, and takes the page's
 * handle-press signal in. setSplitPoint, setStereoOrMono and the press relay then forward to that
 * unit, and do nothing while none is assigned.
 */
#include "paramedit/samplingsplitunitwidgetforpublish.h"

#include "ui_samplingsplitunitwidget.h"

#include "editor/editorpartsdial2.h"
#include "editors/sampling/samplingsplitwaveparamunitwidget.h"
#include "paramedit/samplingeditorwidgetforpublish.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kyv::ted::gui {

SamplingSplitUnitWidgetForPublish::SamplingSplitUnitWidgetForPublish(int splitNumber,
                                                                     SamplingEditorWidget *page)
    : SamplingSplitUnitWidget(splitNumber, page)
{ }

void SamplingSplitUnitWidgetForPublish::initialize()
{
    SamplingSplitUnitWidget::initialize();
}

void SamplingSplitUnitWidgetForPublish::assignWaveParamUnit(EditorWidgetBase *unit)
{
    auto *waveParam = qobject_cast<SamplingSplitWaveParamUnitWidget *>(unit);
    // A second unit would add a second set of dials to the box and a second relay.
    if (!waveParam || m_waveParamUnit)
        return;

    QWidget *pointsBase = ui()->pointsBase;
    auto *column = new QVBoxLayout(pointsBase);
    // Each label text is paired with the dial it heads. A dial the unit does not provide still
    // gets its label, so the column always has three labels.
    const struct {
        const char *text;
        EditorPartsDial2 *dial;
    } rows[] = {
        {"Start Point", waveParam->startPart()},
        {"Loop Point", waveParam->loopPart()},
        {"End Point", waveParam->endPart()},
    };
    for (const auto &row : rows) {
        column->addWidget(new QLabel(QString::fromLatin1(row.text), this));
        if (row.dial)
            column->addWidget(row.dial);
    }
    // The dials carry the values; the Points tab is where the user moves them.
    pointsBase->setMinimumSize(pointsBase->minimumSizeHint());
    pointsBase->hide();

    m_waveParamUnit = waveParam;
    // pointChanged is forwarded as this split's own signal, so listeners connect to the split tab
    // without reaching the wave-parameter unit.
    connect(waveParam, &SamplingSplitWaveParamUnitWidget::pointChanged, this,
            &SamplingSplitUnitWidgetForPublish::pointChanged);
    if (auto *page = qobject_cast<SamplingEditorWidgetForPublish *>(parentUnit()))
        connect(page, &SamplingEditorWidgetForPublish::splitEditorMouseButtonStateChanged, this,
                &SamplingSplitUnitWidgetForPublish::performMouseButtonToSplitPointParts);
}

void SamplingSplitUnitWidgetForPublish::setSplitPoint(SplitPointType::E type, double position)
{
    if (m_waveParamUnit)
        m_waveParamUnit->setSplitPointFromExternal(type, position);
}

void SamplingSplitUnitWidgetForPublish::setStereoOrMono(bool stereo)
{
    SamplingSplitUnitWidget::setStereoOrMono(stereo);
    if (m_waveParamUnit)
        m_waveParamUnit->setStereoOrMono(stereo);
}

void SamplingSplitUnitWidgetForPublish::performMouseButtonToSplitPointParts(unsigned int split,
                                                                            SplitPointType::E type, bool down)
{
    // The page signal reaches every split unit, and the split-number check means a press on split
    // 2's handle moves only split 2's dials.
    if (m_waveParamUnit && split == unsigned(splitNumber()))
        m_waveParamUnit->performMouseButtonToSplitPointParts(type, down);
}

}  // namespace kyv::ted::gui

#include "moc_samplingsplitunitwidgetforpublish.cpp"
