/*
 * Wires a command producer's signals to a progress strip by string signature; the two public
 * variants differ only in the slot that commandStarted reaches.
 */
#include "ui/progressattach.h"

#include <QObject>

namespace kyv::vyro::gui {

bool connectToProgressIndicatorInternal(QObject *producer, CommandProgressIndicator *strip, const char *startSlot)
{
    // With &= each connect is still tried after one fails, so every available signal is wired
    // while the result reports false.
    bool ok = true;
    ok &= bool(QObject::connect(producer, SIGNAL(commandStarted(QVariant)), strip, startSlot));
    ok &= bool(QObject::connect(producer, SIGNAL(commandProgress(int,int)), strip, SLOT(setProgressValue(int,int))));
    ok &= bool(QObject::connect(producer, SIGNAL(commandFinished(QVariant)), strip, SLOT(incrementCommandCountCurrent())));
    ok &= bool(QObject::connect(producer, SIGNAL(newCommandRegistered()), strip, SLOT(incrementCommandCountMax())));
    return ok;
}

bool connectToProgressIndicator(QObject *producer, CommandProgressIndicator *strip)
{
    return connectToProgressIndicatorInternal(producer, strip, SLOT(start(QVariant)));
}

bool connectToProgressIndicatorWithoutTotalProgress(QObject *producer, CommandProgressIndicator *strip)
{
    return connectToProgressIndicatorInternal(producer, strip, SLOT(startWithoutTotalProgress(QVariant)));
}

}  // namespace kyv::vyro::gui
