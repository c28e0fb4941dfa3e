#pragma once

#include "toneeditor/shell/besidework.h"

#include <QList>
#include <QString>

class QWidget;

namespace kyv::ted::gui {

// Runs `work` on a thread of its own while this thread keeps painting the windows; user
// input to `window` and to the `alsoHeld` windows is held back meanwhile. After
// `progressDelay` milliseconds a progress window over `window` shows the messenger's
// progress and, when `cancelable`, a Cancel whose confirmation sets `canceled`.
void runWorkBesideWindow(QWidget *window, const QList<QWidget *> &alsoHeld, int progressDelay,
                         const QString &subject, bool cancelable, const BesideWork &work);

// While one lives, a keyboard request that waits on the GUI thread (a page that asks the
// keyboard when a value changes, as the DSP page does for a new algorithm) keeps every
// window answering the window system: expose, paint, the window manager's ping. Nothing
// else runs inside the wait (no input, timers or queued calls). GUI thread only.
class BesideWindowWaits
{
public:
    BesideWindowWaits();
    ~BesideWindowWaits();
    BesideWindowWaits(const BesideWindowWaits &) = delete;
    BesideWindowWaits &operator=(const BesideWindowWaits &) = delete;

private:
    static inline int s_count = 0;
};

// The work an editor window runs beside itself, one at a time, and what the user is told
// of how it ended.
class BesideWindow
{
public:
    explicit BesideWindow(QWidget *window)
        : m_window(window)
    { }

    // Whether work runs beside the window now.
    bool running() const { return m_running; }
    // Work that takes longer than this shows its progress window.
    int progressDelay() const { return m_progressDelay; }
    void setProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }
    // Runs `work` as runWorkBesideWindow() does. False, with nothing run, while other work
    // runs beside the window.
    bool run(const QString &subject, bool cancelable, const BesideWork &work,
             const QList<QWidget *> &alsoHeld = {});

    // Tells the user how work ended, in a box titled as the window ("Transfer" while the
    // window has no title).
    void tellOutcome(const QString &text);
    // What the user was told last; empty before anything.
    const QString &lastOutcome() const { return m_lastOutcome; }
    // False, with the user told that `operation` failed, when no keyboard is connected.
    bool keyboardReady(const char *operation);

private:
    BesideWindowWaits m_waits;  // the window's own waits, as those of its work
    QWidget *m_window;
    int m_progressDelay = 200;
    bool m_running = false;
    QString m_lastOutcome;
};

}  // namespace kyv::ted::gui
