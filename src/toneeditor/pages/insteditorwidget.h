#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class InstEditorWidget;
}

namespace kyv::ted::gui {

class InstPitchEnvelopeEditorWidget;

class InstTvaEnvelopeEditorWidget;
class InstTvfEnvelopeEditorWidget;

// The page of one instrument: a sound element on one wave with its pitch, filter and
// amplifier. The pitch is one stored value shown on two faders, whole semitones and
// 1/512 semitone steps.
class InstEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit InstEditorWidget(QWidget *parent = nullptr);
    ~InstEditorWidget() override;

    Category category() const override { return kyv::vyro::sysex::PS::Inst; }
    void initialize() override;
    void setPsData(kyv::ted::data::PsDataContainer *container) override;
    void reloadListItems_Substance() override;

    InstTvaEnvelopeEditorWidget *tvaEnvelopeEditor() const { return m_tvaEditor; }

private slots:
    void on_pitchEnvButton_clicked();
    void on_tvaEnvButton_clicked();
    void on_tvfPushButton_clicked();

private:
    std::unique_ptr<Ui::InstEditorWidget> m_ui;
    InstTvaEnvelopeEditorWidget *m_tvaEditor = nullptr;
    InstTvfEnvelopeEditorWidget *m_tvfEditor = nullptr;
    InstPitchEnvelopeEditorWidget *m_pitchEditor = nullptr;
};

}  // namespace kyv::ted::gui
