#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class PianoEditorWidget;
}

namespace kyv::ted::gui {

// A piano timbre (category 4): two layers of four key splits each, beside a vibrato and
// an amplitude LFO. The layers and splits are units of the page.
class PianoEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PianoEditorWidget(QWidget *parent = nullptr);
    ~PianoEditorWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Piano; }

private:
    std::unique_ptr<Ui::PianoEditorWidget> m_ui;
};

}  // namespace kyv::ted::gui
