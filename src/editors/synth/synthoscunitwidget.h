#pragma once

#include "catalogue/psids.h"
#include "editor/editorwidgetbase.h"
#include "psdata/psitemstringtable.h"

#include <memory>

namespace Ui {
class SynthOscUnitWidget;
}

namespace kyv::ted::gui {

class SynthEditorWidget;
class SynthOscAmpEnvelopeEditorWidget;
class SynthOscFilterEnvelopeEditorWidget;
class SynthOscPitchEnvelopeEditorWidget;

// The editor of one oscillator of a solo-synth tone (0 Synth OSC 1, 1 Synth OSC 2,
// 2 PCM OSC 1, 3 PCM OSC 2, 4 EXT OSC, 5 Noise OSC): it shows only the groups its kind
// has, owns the oscillator's pitch, filter and amp envelope windows, shows the pitch and
// detune parameters on dials of their own scale, and keeps the split-number list in step
// with the oscillator's split/wave selection.
class SynthOscUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    SynthOscUnitWidget(int oscillator, SynthEditorWidget *page);
    ~SynthOscUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void reloadListItems_Substance() override;
    void reloadWidget(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Synth; }

    // The supplier of the split-number list; the string table owns what it returns.
    virtual kyv::ted::data::PsItemStringTable::Delegate *createSplitDelegate() const;
    // Binds the split row (selection, split number, type).
    virtual void initializeSplitWidget();
    // The parameter whose list the split-number box shows.
    virtual unsigned int splitNumberPsId() const { return kyv::PsId::Synth::OscSplitNumber.id; }

    int oscillator() const { return m_oscillator; }
    SynthOscPitchEnvelopeEditorWidget *pitchEnvelopeEditor() const { return m_pitchEnvelope; }
    SynthOscFilterEnvelopeEditorWidget *filterEnvelopeEditor() const { return m_filterEnvelope; }
    SynthOscAmpEnvelopeEditorWidget *ampEnvelopeEditor() const { return m_ampEnvelope; }

    // The pitch dial (0 to 511, 256 the centre) against the stored pitch.
    static unsigned int pitchDialToPs(int dial);
    static int pitchPsToDial(unsigned int stored);
    // The detune dial (0 to 511) against the stored detune (0 to 1023, 512 the centre).
    static unsigned int detuneDialToPs(int dial, int dialMaximum);
    static int detunePsToDial(unsigned int stored);

private slots:
    void on_filterEnvelope_clicked();
    void on_ampEnvelope_clicked();
    void on_pitchEnvelope_clicked();
    void copyOscBlock();
    void pasteOscBlock();
    void copyOscCtrl();
    void pasteOscCtrl();
    void reloadSplitNumberWidget();

protected:
    Block oscBlock() const { return {static_cast<unsigned short>(m_oscillator)}; }
    // The form, for the variants that rearrange it.
    Ui::SynthOscUnitWidget *ui() const { return m_ui.get(); }

    SynthOscPitchEnvelopeEditorWidget *m_pitchEnvelope = nullptr;
    SynthOscFilterEnvelopeEditorWidget *m_filterEnvelope = nullptr;
    SynthOscAmpEnvelopeEditorWidget *m_ampEnvelope = nullptr;

private:
    std::unique_ptr<Ui::SynthOscUnitWidget> m_ui;
    void hideGroupsOfOtherKinds();
    // Gives one of the two own-scale dials its value with the container locked: the dial
    // moving would otherwise store its (rounded) position over the stored value.

    const int m_oscillator;
    SynthEditorWidget *m_page;
};

}  // namespace kyv::ted::gui
