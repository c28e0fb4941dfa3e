#pragma once

#include "psdata/areaswitchinfo.h"

#include <QByteArray>

namespace kyv::vyro::data {

// The performance tab: the keyboard's current performance number, 0 to 99 the presets,
// 100 and more the user performances. The keyboard takes a new performance from MIDI
// messages on its basic channel rather than from the parameter.
class PerformanceAreaSwitchInfo : public AreaSwitchInfo
{
    Q_OBJECT

public:
    explicit PerformanceAreaSwitchInfo(QObject *parent = nullptr);

    sysex::PS::Category category() const override;
    unsigned short psId() const override;
    unsigned int listIndexToArea(unsigned int index) const override;
    sysex::PS::Category getPageCategoryFromKeyboard() const override;
    bool getCurrentMemTypeAndAreaFromKeyboard(sysex::PS::MemType *memType, unsigned int *area) const override;
    bool isRequiredAreaSwitch() const override;
    bool isSpecialWay() const override;
    // Queues the switch to performance `value`: a pause, then an NRPN (when the keyboard
    // takes program changes) or bank select and program change on the keyboard's basic
    // channel, then a pause that lets the keyboard settle before anything queued later.
    // Returns once everything is queued. A value that no message can carry (above 227)
    // queues nothing.
    void exeSpecialWay(unsigned int value) const override;

    // Pauses before and after the MIDI messages, in ms.
    int waitBeforeMs() const { return m_waitBeforeMs; }
    void setWaitBeforeMs(int ms) { m_waitBeforeMs = ms; }
    int waitAfterMs() const { return m_waitAfterMs; }
    void setWaitAfterMs(int ms) { m_waitAfterMs = ms; }

private:
    int m_waitBeforeMs = 300;
    int m_waitAfterMs = 500;
};

}  // namespace kyv::vyro::data
