#pragma once

#include "editor/editorwidgetbase.h"

namespace kyv::ted::gui {

// The sixteen parts' MIDI units in two rows of eight, parts 1 to 8 on top.
class PatchEtcMidiUnitContainerWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // The parts the container holds, part 1 first.
    static constexpr int PartCount = 16;

    explicit PatchEtcMidiUnitContainerWidget(QWidget *parent = nullptr);
    ~PatchEtcMidiUnitContainerWidget() override;

    void initialize() override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }
};

}  // namespace kyv::ted::gui
