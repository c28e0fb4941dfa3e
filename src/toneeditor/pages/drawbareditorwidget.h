#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class DrawbarEditorWidget;
}

namespace kyv::ted::gui {

// A drawbar organ tone (category 7): nine bars on one parameter told apart by block,
// vibrato, clicks, percussion and type. The two percussion switches edit one
// four-valued parameter ("OFF", "2nd", "3rd", "2nd+3rd": the 2nd switch is the code's
// bit 0, the 3rd its bit 1).
class DrawbarEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DrawbarEditorWidget(QWidget *parent = nullptr);
    ~DrawbarEditorWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Drawbar; }

protected:
    Ui::DrawbarEditorWidget *ui() const { return m_ui.get(); }

private:
    // The two percussion switches on the percussion code.
    static const SharedConversion s_percussionSwitches;

    std::unique_ptr<Ui::DrawbarEditorWidget> m_ui;
};

}  // namespace kyv::ted::gui
