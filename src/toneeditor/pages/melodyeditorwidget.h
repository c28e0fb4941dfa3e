#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class MelodyEditorWidget;
}

namespace kyv::ted::gui {

// A melody timbre (category 5): eight splits, each a split element with key and
// velocity ranges, beside the basic settings, two LFOs and the edit settings.
class MelodyEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit MelodyEditorWidget(QWidget *parent = nullptr);
    ~MelodyEditorWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Melody; }

private:
    std::unique_ptr<Ui::MelodyEditorWidget> m_ui;
};

}  // namespace kyv::ted::gui
