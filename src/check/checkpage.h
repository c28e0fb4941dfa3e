#pragma once

#include "catalogue/psutility.h"
#include "comm/commandhooks.h"

#include <QAbstractButton>
#include <QString>

class QComboBox;

namespace kyv::vyro::comm {
class KeyboardCommunicator;
struct BulkSendCommandResult;
}  // namespace kyv::vyro::comm

namespace kyv::vyro::gui {

// What the two check pages share: their pickers, area limits, suspend buttons, the
// hooks of their commands and what a send that went through does.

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

// Fills a category picker with the categories the check pages transfer, each item's
// data its category; the whole backup ("ALL") only when `withBackup`.
void fillCheckPageCategories(QComboBox *box, bool withBackup);
// Fills a memory-type picker: User, Store, Preset, each item's data its memory type.
void fillCheckPageMemTypes(QComboBox *box);
// The display image the keyboard shows while a check page sends.
QString checkPageLcdImage();
// The hooks of one side of a check page: the side's cancel button cancels its commands,
// `suspendSignal` of the page holds them.
comm::CommandHooks checkPageHooks(QAbstractButton *cancel, QObject *page, const char *suspendSignal);
// A send that went through: the session it left open is closed after the queue, and an
// item sent to a User area has its category selected on the keyboard's panel.
void finishCheckPageSend(comm::KeyboardCommunicator *communicator, const comm::BulkSendCommandResult &sent);

}  // namespace kyv::vyro::gui
