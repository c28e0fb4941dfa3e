#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class PatchEtcControllerUnitWidget;
}

namespace kyv::ted::gui {

// What the four knobs control, what the pedal does, and the touch curve and note-off
// velocity of one performance.
class PatchEtcControllerUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchEtcControllerUnitWidget(QWidget *parent = nullptr);
    ~PatchEtcControllerUnitWidget() override;

    void initialize() override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

private:
    std::unique_ptr<Ui::PatchEtcControllerUnitWidget> m_ui;
};

}  // namespace kyv::ted::gui
