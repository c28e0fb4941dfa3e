#pragma once

#include "catalogue/psutility.h"

#include <QAbstractButton>

namespace kyv::vyro::gui {

// How many areas a memory type of a category has, as both check pages limit their area
// numbers: User takes the user count, Preset the preset count, Store the store count.
// Any other memory type has none.
inline qint32 checkPageAreaCount(const sysex::PS::PsCategoryInfo &info, sysex::PS::MemType memType)
{
    switch (memType) {
    case sysex::PS::User:
        return info.userCount;
    case sysex::PS::Preset:
        return info.presetCount;
    case sysex::PS::Store:
        return info.storeCount;
    default:
        return 0;
    }
}

// The highest area number a fader offers: the count minus one, or 0 when there are no
// areas at all (the page then keeps the transfer switched off instead of offering every
// 64-bit number).
inline quint64 checkPageHighestArea(qint32 count)
{
    return count > 0 ? quint64(count - 1) : 0;
}

// A suspend button of the check pages: its text turns between "suspend" and
// "Suspending"; returns whether the transfers are now to be suspended.
inline bool toggleCheckPageSuspendButton(QAbstractButton *button)
{
    const bool suspend = button->text() != QLatin1String("Suspending");
    button->setText(suspend ? QStringLiteral("Suspending") : QStringLiteral("suspend"));
    return suspend;
}

}  // namespace kyv::vyro::gui
