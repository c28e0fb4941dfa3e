#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

class QPushButton;

namespace Ui {
class SynthEditorWidget;
}

namespace kyv::ted::gui {

class SynthLfoUnitWidget;
class SynthOscUnitWidget;
class SynthTotalFilterEnvelopeEditorWidget;
class SynthVirtualControllerUnitWidget;

// The page of one solo-synth tone (category 9): a row of oscillator buttons, the two LFO
// units, the total filter controls and a button for the virtual controllers. The six
// oscillator editors, the total filter envelope and the eight virtual controllers live in
// hidden top-level windows the page owns; the buttons show them. The page installs the
// synth display lists and owns the synchronizer that links its oscillator units.
//
// A publishing page derives from it: it supplies its own oscillator units through
// createOscUnitWidget(), re-arranges the finished page in modifyWidgetPlacement(), and
// may leave oscillator units and the virtual controllers until they are first needed.
class SynthEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SynthEditorWidget(QWidget *parent = nullptr);
    ~SynthEditorWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    // The oscillator units and virtual controllers the page left for later.
    void makeLateUnits() override;
    Category category() const override { return kyv::vyro::sysex::PS::Synth; }

    // The unit of one oscillator, asked for once each, after the synchronizer and the
    // page's special defaults exist: by initialize() in order, or later for a unit the
    // page defers.
    virtual SynthOscUnitWidget *createOscUnitWidget(int oscillator);
    // Called once by initialize() when every unit and window exists and the total filter
    // is bound; only the copy/paste groups are registered after it. Nothing to do here.
    virtual void modifyWidgetPlacement();

    // Position = oscillator number (0 Synth OSC 1 ... 5 Noise OSC); null for a unit the
    // page leaves until it is first needed (see defersOscUnit).
    const QList<SynthOscUnitWidget *> &oscUnits() const { return m_oscUnits; }
    // The unit of one oscillator, made now if the page left it for later; null before
    // initialize() and for a number out of range.
    SynthOscUnitWidget *oscUnit(int oscillator);
    // Makes the virtual controllers if the page left them for later.
    void makeVirtualControllers();
    const QList<SynthLfoUnitWidget *> &lfoUnits() const { return m_lfoUnits; }
    SynthTotalFilterEnvelopeEditorWidget *totalFilterEnvelopeEditor() const
    {
        return m_totalFilterEnvelopeEditor;
    }
    QWidget *virtualControllerWindow() const { return m_virtualControllerWindow; }
    // Position = controller number 0 to 7.
    const QList<SynthVirtualControllerUnitWidget *> &virtualControllerUnits() const
    {
        return m_virtualControllerUnits;
    }

signals:
    // Forwarded by the host when a keyboard connects; reaches every virtual controller.
    void keyboardConnected();

protected:
    // The form, for the variants that rearrange it.
    Ui::SynthEditorWidget *ui() const { return m_ui.get(); }
    // A page that shows one oscillator or the virtual controllers at a time may leave
    // the others until they are first needed: building them all is most of the page's
    // cost. The base page makes everything in initialize().
    virtual bool defersOscUnit(int oscillator) const;
    virtual bool defersVirtualControllers() const;
    // Called when a unit left for later has been made and set up (bound, reloaded, its
    // parts registered with the synchronizer), for the page to place it.
    virtual void oscUnitMadeLate(int oscillator);
    virtual void virtualControllersMadeLate();

private slots:
    void on_totalFilterEnvelope_clicked();

private:
    void registerSpecialAttributes();
    QPushButton *oscButton(int oscillator) const;
    void buildOscWindows();
    SynthOscUnitWidget *buildOscUnit(int oscillator);
    void buildLfoUnits();
    void buildVirtualControllerWindow();
    void buildVirtualControllerUnits();

    std::unique_ptr<Ui::SynthEditorWidget> m_ui;
    QList<SynthOscUnitWidget *> m_oscUnits;
    QList<SynthLfoUnitWidget *> m_lfoUnits;
    SynthTotalFilterEnvelopeEditorWidget *m_totalFilterEnvelopeEditor = nullptr;
    QWidget *m_virtualControllerWindow = nullptr;
    QList<SynthVirtualControllerUnitWidget *> m_virtualControllerUnits;
    bool m_keyboardConnectedSeen = false;
};

}  // namespace kyv::ted::gui
