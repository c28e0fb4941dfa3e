#include "editors/synth/syntheditorwidget.h"

#include "editor/editorpageregistry.h"
#include "editors/synth/synthenvelopeeditorwidget.h"
#include "editors/synth/synthitemlists.h"
#include "editors/synth/synthlfounitwidget.h"
#include "editors/synth/synthoscunitwidget.h"
#include "editors/synth/synthpartssynchronizer.h"
#include "psdata/psitemstringtable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kyv::ted::gui {

SynthEditorWidget::SynthEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
{ }

SynthEditorWidget::~SynthEditorWidget() = default;

void SynthEditorWidget::initialize()
{
    if (!synchronizer())
        setSynchronizer(new SynthPartsSynchronizer(container(), this));
    if (!m_oscUnits.isEmpty())
        return;
    for (int oscillator = 0; oscillator < 6; ++oscillator) {
        SynthOscUnitWidget *unit = createOscUnitWidget(oscillator);
        m_oscUnits.append(unit);
        initializeSubUnitWindow(unit);
    }
    auto *lfoRow = new QHBoxLayout;
    for (int lfo = 0; lfo < 2; ++lfo) {
        auto *unit = new SynthLfoUnitWidget(lfo, this);
        m_lfoUnits.append(unit);
        initializeSubUnit(unit);
        lfoRow->addWidget(unit);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lfoRow);
    layout->addStretch(1);
    m_totalFilterEnvelopeEditor = new SynthTotalFilterEnvelopeEditorWidget(-1, this);
    initializeSubUnitWindow(m_totalFilterEnvelopeEditor);
    // The units were bound after the page's first reload: show the tone's values now.
    reload();
}

SynthOscUnitWidget *SynthEditorWidget::createOscUnitWidget(int oscillator)
{
    return new SynthOscUnitWidget(oscillator, this);
}

void SynthEditorWidget::reloadListItems_Substance()
{
    SynthItemLists::install(data::PsItemStringTable::s_instance);
}

ZQ_REGISTER_EDITOR_PAGE(SynthEditorWidget)

}  // namespace kyv::ted::gui
