#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class MixerMasterUnitWidget;
}

namespace kyv::ted::gui {

// The mixer strip of the performance's master pan and volume (empty block).
class MixerMasterUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit MixerMasterUnitWidget(QWidget *parent = nullptr);
    ~MixerMasterUnitWidget() override;

    void initialize() override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

private:
    std::unique_ptr<Ui::MixerMasterUnitWidget> m_ui;
};

}  // namespace kyv::ted::gui
