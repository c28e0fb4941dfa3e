#pragma once

#include "toneeditor/shell/besidework.h"

#include <QList>

class QWidget;

namespace kyv::ted::gui {

// Runs `work` on a thread of its own while this thread keeps painting the windows; user
// input to `window` and to the `alsoHeld` windows is held back meanwhile. After
// `progressDelay` milliseconds a progress window over `window` shows the messenger's
// progress and, when `cancelable`, a Cancel whose confirmation sets `canceled`.
void runWorkBesideWindow(QWidget *window, const QList<QWidget *> &alsoHeld, int progressDelay,
                         const QString &subject, bool cancelable, const BesideWork &work);

}  // namespace kyv::ted::gui
