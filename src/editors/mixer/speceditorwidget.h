#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class SpecEditorWidget;
}

namespace kyv::ted::gui {

// The keyboard's system settings: tuning, transpose, MIDI device and channels, NRPN
// program changes, phrase recording and the performance filter. Nine switches share the
// performance filter as the bits of one number (bit 0 the first of its row): each toggle
// stores and sends the whole mask as the switches stand (bits without a switch as 0), and
// every store, undo and reload shows each switch's bit. Switching local control off also
// silences every MIDI channel, so no note hangs that the keyboard's own keys started.
class SpecEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SpecEditorWidget(QWidget *parent = nullptr);
    ~SpecEditorWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Spec; }

private:
    // The filter switches on the filter mask, switch i on bit i.
    static const SharedConversion s_performanceFilterSwitches;

    std::unique_ptr<Ui::SpecEditorWidget> m_ui;
};

}  // namespace kyv::ted::gui
