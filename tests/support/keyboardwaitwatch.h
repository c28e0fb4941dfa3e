#pragma once

// One user action that asks the keyboard, watched as a user on a real display sees it.
// Include it in a test program that links the GUI services (the waiting window) and the
// simulated keyboard, and Qt's private GUI headers (windowsysteminput.h).

#include "simkeyboardtest.h"
#include "windowsysteminput.h"

#include "midi/sim/simkeyboard.h"
#include "midi/sysex.h"
#include "ui/waitingnotifierwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace zqtest {

// While the action runs, the keyboard answers each message a round trip late, and a
// second thread plays the user: as soon as the keyboard is first asked, it posts a paint
// request and clicks another window through the window system (and does what else the
// test gives it, a release for instance). A third thread notes every request (IPR) the
// keyboard took while no waiting window stood: the GUI thread waited for it with nothing
// pumping, so the windows were frozen and the click was kept for afterwards.
//
// The waiting windows are allowed for the action, as in the running program after its
// start, and suppressed again after it as they were.
class KeyboardWaitWatch
{
public:
    using Keyboard = kyv::vyro::midi::sim::SimKeyboard;
    using Entry = kyv::vyro::midi::sim::SimTranscriptEntry;

    // `elsewhere` is the window the user clicks at `clickAt` during the wait (none: no click).
    explicit KeyboardWaitWatch(Keyboard &keyboard, QWindow *elsewhere = nullptr, QPoint clickAt = {})
        : m_keyboard(keyboard)
        , m_elsewhere(elsewhere)
        , m_clickAt(clickAt)
    { }

    // Runs `action` on the GUI thread, watched; `alsoDuringWait` runs on the user's thread
    // right after the click. Afterwards the events held for the windows are handled, so
    // that input the wait let through reaches its widgets before the test looks.
    void run(const std::function<void()> &action, const std::function<void()> &alsoDuringWait = {},
             int latencyMs = 50)
    {
        m_asked = false;
        m_userInTime = false;
        m_unwaited.clear();
        m_requests = 0;
        auto witness = std::make_unique<PaintWitness>();
        std::atomic<bool> acting{true};
        witness->acting = &acting;
        const bool suppressed = kyv::vyro::gui::WaitingNotifierWindow::suppression();
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(false);
        m_keyboard.setLatency(latencyMs);
        const qsizetype from = m_keyboard.transcript().size();

        std::thread user([&] {
            qsizetype asked = -1;
            const auto firstRequest = [&](const QList<Entry> &t) {
                for (qsizetype i = from; i < t.size() && asked < 0; ++i) {
                    if (isRequest(t.at(i)))
                        asked = i;
                }
                return asked >= 0;
            };
            while (acting && asked < 0)
                m_keyboard.waitForTranscript(firstRequest, 50);
            if (asked < 0 && !m_keyboard.waitForTranscript(firstRequest, 0))
                return;
            m_asked = true;
            QCoreApplication::postEvent(witness.get(), new QEvent(QEvent::UpdateRequest));
            if (m_elsewhere) {
                windowSystemMouse<DeliverLater>(m_elsewhere, m_clickAt, Qt::LeftButton, Qt::LeftButton,
                                                QEvent::MouseButtonPress);
                windowSystemMouse<DeliverLater>(m_elsewhere, m_clickAt, Qt::NoButton, Qt::LeftButton,
                                                QEvent::MouseButtonRelease);
            }
            if (alsoDuringWait)
                alsoDuringWait();
            // The GUI thread still waits for that request's answer: what the user did came
            // during the action, and a wait standing around the request stands around it.
            m_userInTime = !answeredAfter(m_keyboard.transcript(), asked);
        });
        std::thread requests([&] {
            qsizetype judged = from;
            const auto judge = [&] {
                const QList<Entry> before = m_keyboard.transcript();
                const bool waiting = kyv::vyro::gui::WaitingNotifierWindow::count() > 0;
                const QList<Entry> after = m_keyboard.transcript();
                for (; judged < before.size(); ++judged) {
                    const Entry &e = before.at(judged);
                    if (!isRequest(e))
                        continue;
                    ++m_requests;
                    // Still unanswered after the look at the waits: the GUI thread was inside
                    // that request when it looked. An answered one was seen late; the wait
                    // that stood for it may be gone, so it says nothing.
                    if (!waiting && !answeredAfter(after, judged))
                        m_unwaited << describe(e);
                }
            };
            while (acting) {
                m_keyboard.waitForTranscript(
                    [&](const QList<Entry> &t) { return t.size() > judged || !acting; }, 50);
                judge();
            }
            judge();
        });
        action();
        acting = false;
        requests.join();
        user.join();
        m_keyboard.setLatency(0);
        m_paintedDuringAction = witness->paintedActing;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(suppressed);
    }

    // The keyboard was asked: the user's paint and click were made.
    bool asked() const { return m_asked; }
    // The user's paint and click came while the keyboard still answered; a thread starved
    // past the round trip may come after the action instead, and then they prove nothing.
    bool userInTime() const { return m_userInTime; }
    // The paint request was handled while the action ran.
    bool paintedDuringAction() const { return m_paintedDuringAction; }
    // The requests taken while no wait stood, as "IPR category:id".
    QStringList unwaited() const { return m_unwaited; }
    int requests() const { return m_requests; }

    static bool isRequest(const Entry &e)
    {
        return e.direction == Entry::ToKeyboard &&
            ParamMessage::parse(e.bytes).action == kyv::vyro::sysex::IPR;
    }
    static QString describe(const Entry &e)
    {
        const ParamMessage m = ParamMessage::parse(e.bytes);
        return QStringLiteral("IPR %1:%2").arg(m.category).arg(m.id);
    }

private:
    class PaintWitness : public QObject
    {
    public:
        std::atomic<bool> *acting = nullptr;
        bool paintedActing = false;

    protected:
        bool event(QEvent *event) override
        {
            if (event->type() != QEvent::UpdateRequest)
                return QObject::event(event);
            paintedActing = paintedActing || (acting && *acting);
            return true;
        }
    };

    // Whether the keyboard answered after the message at `index`.
    static bool answeredAfter(const QList<Entry> &t, qsizetype index)
    {
        for (qsizetype i = index + 1; i < t.size(); ++i) {
            if (t.at(i).direction == Entry::FromKeyboard)
                return true;
        }
        return false;
    }

    Keyboard &m_keyboard;
    QPointer<QWindow> m_elsewhere;
    QPoint m_clickAt;
    std::atomic<bool> m_asked{false};
    std::atomic<bool> m_userInTime{false};
    bool m_paintedDuringAction = false;
    QStringList m_unwaited;
    int m_requests = 0;
};

}  // namespace zqtest
