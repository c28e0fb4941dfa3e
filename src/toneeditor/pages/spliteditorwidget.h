/*
 * Declares the page for one split element, built from a uic form held in m_ui, with four child
 * editors (wave split, TVA, TVF and pitch envelope) reached through getters. Each editor pointer
 * starts null, so a caller of a getter must allow for null.
 */
#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class SplitEditorWidget;
}

namespace kyv::ted::gui {

class SplitPitchEnvelopeEditorWidget;

class WaveSplitEditorWidget;
class SplitTvaEnvelopeEditorWidget;
class SplitTvfEnvelopeEditorWidget;

// The page of one split element: its pitch, filter and amplifier, with its sixteen wave
// splits edited in a window of their own that the page opens.
class SplitEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SplitEditorWidget(QWidget *parent = nullptr);
    ~SplitEditorWidget() override;

    Category category() const override { return kyv::vyro::sysex::PS::Split; }
    void initialize() override;
    void setPsData(kyv::ted::data::PsDataContainer *container) override;
    void reloadListItems_Substance() override;

    WaveSplitEditorWidget *waveSplitEditor() const { return m_waveSplitEditor; }
    SplitTvaEnvelopeEditorWidget *tvaEnvelopeEditor() const { return m_tvaEditor; }
    SplitTvfEnvelopeEditorWidget *tvfEnvelopeEditor() const { return m_tvfEditor; }
    SplitPitchEnvelopeEditorWidget *pitchEnvelopeEditor() const { return m_pitchEditor; }

private slots:
    // The name follows Qt's on_<objectName>_<signal> pattern, so the form's setupUi connects this
    // slot to the button's clicked signal by name. Renaming the button or the slot breaks that
    // link with no compile error.
    void on_dcoPitchEnvButton_clicked();
    void on_tvfEnvButton_clicked();
    void on_tvaEnvButton_clicked();
    void on_waveSplitButton_clicked();

private:
    std::unique_ptr<Ui::SplitEditorWidget> m_ui;
    WaveSplitEditorWidget *m_waveSplitEditor = nullptr;
    SplitTvaEnvelopeEditorWidget *m_tvaEditor = nullptr;
    SplitTvfEnvelopeEditorWidget *m_tvfEditor = nullptr;
    SplitPitchEnvelopeEditorWidget *m_pitchEditor = nullptr;
};

}  // namespace kyv::ted::gui
