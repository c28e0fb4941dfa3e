#pragma once

#include "editor/editorwidgetbase.h"

namespace kyv::ted::gui {

class SynthLfoUnitWidget;
class SynthOscUnitWidget;
class SynthTotalFilterEnvelopeEditorWidget;

// The page of one solo-synth tone (category 9). It installs the synth display lists and
// owns the synchronizer that links its oscillator units. It builds the six oscillator
// windows, the two LFO units and the total filter envelope window; the page's own form
// (oscillator buttons, total filter controls, virtual controllers) is still to come.
class SynthEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SynthEditorWidget(QWidget *parent = nullptr);
    ~SynthEditorWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Synth; }

    // The unit of one oscillator (0 to 5); a publishing page supplies its own class.
    virtual SynthOscUnitWidget *createOscUnitWidget(int oscillator);

    const QList<SynthOscUnitWidget *> &oscUnits() const { return m_oscUnits; }
    const QList<SynthLfoUnitWidget *> &lfoUnits() const { return m_lfoUnits; }
    SynthTotalFilterEnvelopeEditorWidget *totalFilterEnvelopeEditor() const
    {
        return m_totalFilterEnvelopeEditor;
    }

signals:
    void keyboardConnected();

private:
    QList<SynthOscUnitWidget *> m_oscUnits;
    QList<SynthLfoUnitWidget *> m_lfoUnits;
    SynthTotalFilterEnvelopeEditorWidget *m_totalFilterEnvelopeEditor = nullptr;
};

}  // namespace kyv::ted::gui
