#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class PatchCommonUnitWidget;
}

namespace kyv::ted::gui {

// The settings of a performance (category 2) that belong to no part or zone: the analog
// input strip, the DSP output strip and the master section. The two Mute switches edit
// the strips' enables the other way round: lit while the strip is muted (0).
class PatchCommonUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchCommonUnitWidget(QWidget *parent = nullptr);
    ~PatchCommonUnitWidget() override;

    void initialize() override;
    // Gives the auto level control its list when no performance page has yet.
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

private:
    std::unique_ptr<Ui::PatchCommonUnitWidget> m_ui;
};

}  // namespace kyv::ted::gui
