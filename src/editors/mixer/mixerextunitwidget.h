#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class MixerExtUnitWidget;
}

namespace kyv::ted::gui {

// The mixer strip of the keyboard's analog audio input: enable, auto level, noise gate,
// DSP line, sends, pan and level of the performance, every value with an empty block.
// Not synchronized and not part of the part strips' DSP linkage.
class MixerExtUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit MixerExtUnitWidget(QWidget *parent = nullptr);
    ~MixerExtUnitWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

private:
    std::unique_ptr<Ui::MixerExtUnitWidget> m_ui;
};

}  // namespace kyv::ted::gui
