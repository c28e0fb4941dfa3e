#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class PatchZoneMidiOutUnitWidget;
}

namespace kyv::ted::gui {

class PatchEditorWidget;

// The MIDI-out settings of one zone of a performance (category 2, block {zone}): whether
// a program change goes out, with or without a bank select, the mixer switch, the bank
// MSB and LSB and the program number ("1".."128" for 0..127).
//
// The performance has no parameters of its own for these: the unit keeps them in the
// multi-function-key settings 180..183 of the same block, the three switches folded into
// 180 (bits 0-1 the mode: 0 none, 1 program change, 2 bank select and program change;
// bit 2 the mixer). So it must never be shown beside the multi-function-key unit: both
// would edit the same values, and the last list reload would decide what the index boxes
// of both offer.
class PatchZoneMidiOutUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchZoneMidiOutUnitWidget(int zone = 0, PatchEditorWidget *parent = nullptr);
    ~PatchZoneMidiOutUnitWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    int zone() const { return m_zone; }

    // The flags value of the switch states, and the states a stored flags value shows.
    static unsigned int flagsOf(bool mixer, bool bank, bool programChange);
    struct SwitchStates {
        bool mixer = false;
        bool bank = false;
        bool programChange = false;
    };
    static SwitchStates statesOf(unsigned int flags);

private:
    // The three switches (mixer, bank, program change) on the flags value: a bank select
    // switched on takes the program change with it, a program change switched off the
    // bank select.
    static QString switchesToStored(EditorWidgetBase &page, const QStringList &switches, qsizetype changed);
    static QStringList switchesToShown(EditorWidgetBase &page, const QString &stored, qsizetype count);
    static const SharedConversion s_switches;

    std::unique_ptr<Ui::PatchZoneMidiOutUnitWidget> m_ui;
    const int m_zone;
};

}  // namespace kyv::ted::gui
