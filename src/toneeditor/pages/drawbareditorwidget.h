#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class DrawbarEditorWidget;
}

namespace kyv::ted::gui {

// A drawbar organ tone (category 7): nine bars on one parameter told apart by block,
// vibrato, clicks, percussion and type. The two percussion switches edit one
// four-valued parameter ("OFF", "2nd", "3rd", "2nd+3rd").
class DrawbarEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DrawbarEditorWidget(QWidget *parent = nullptr);
    ~DrawbarEditorWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void reloadListItems_Substance() override;
    void reloadWidget(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Drawbar; }

protected:
    Ui::DrawbarEditorWidget *ui() const { return m_ui.get(); }

private:
    bool isPercussionSwitch(const QWidget *part) const;

    std::unique_ptr<Ui::DrawbarEditorWidget> m_ui;
};

}  // namespace kyv::ted::gui
