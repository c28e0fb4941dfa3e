#include "toneeditor/shell/besidewindow.h"

#include "comm/keyboardcommunicatorted.h"
#include "toneeditor/shell/editorquestions.h"
#include "toneeditor/shell/editortransfers.h"
#include "toneeditor/tools/progressbarform.h"
#include "ui/modaldialogrunner.h"
#include "ui/windowplacement.h"
#include "ui/windowsystempump.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <thread>
#include <vector>

namespace kyv::ted::gui {

namespace {

// Holds back the user's input to one window (and its shortcuts) while work runs beside
// it, so that nothing is started twice or changed under the work; painting, timers and
// every other window go on.
class BesideWindowInputHold : public QObject
{
public:
    explicit BesideWindowInputHold(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~BesideWindowInputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        if (auto *action = qobject_cast<QAction *>(watched))
            return event->type() == QEvent::Shortcut && action->parent() && held(action->parent());
        if (!held(watched))
            return false;
        // A close taken by the filter would still count as accepted: the window would go
        // (and be deleted on close) under the work that writes into it.
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }

private:
    bool held(QObject *object) const
    {
        for (QObject *o = object; o; o = o->parent())
            if (o == m_window)
                return true;
        return false;
    }
    QPointer<QWidget> m_window;
};

// The progress window stands for the work while it runs: closing it (the window manager's
// close, Alt+F4) would only hide it, and leave the held window without a word of the work
// until it ends. A close is taken as its Cancel (which asks first) or, for work that
// cannot be canceled, refused; once the cancel is confirmed the window closes as usual.
class BesideWindowProgressClose : public QObject
{
public:
    BesideWindowProgressClose(ProgressBarForm *form, bool cancelable, const std::atomic<bool> &canceled)
        : m_form(form)
        , m_cancelable(cancelable)
        , m_canceled(canceled)
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_form || event->type() != QEvent::Close || m_canceled.load())
            return false;
        event->ignore();
        if (m_cancelable && !m_asking) {
            // Asked after the close has been refused, not inside the window system's event.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    auto *cancel = m_form ? m_form->findChild<QAbstractButton *>(QStringLiteral("cancel")) : nullptr;
                    if (!cancel || !cancel->isEnabled() || m_canceled.load())
                        return;
                    m_asking = true;
                    cancel->click();
                    m_asking = false;
                },
                Qt::QueuedConnection);
        }
        return true;
    }

private:
    // Held as a plain object: the filter still sees the form's events while the form is
    // being destroyed, when it is no longer a ProgressBarForm.
    QPointer<QObject> m_form;
    bool m_cancelable;
    const std::atomic<bool> &m_canceled;
    bool m_asking = false;  // the Cancel question is open
};

}  // namespace

BesideWindowWaits::BesideWindowWaits()
{
    if (s_count++ == 0)
        comm::KeyboardCommunicatorTed::setWaitingHook(
            [] { vyro::gui::WindowSystemPump::pumpIfDue(comm::KeyboardCommunicatorTed::s_waitingSliceMs); });
}

BesideWindowWaits::~BesideWindowWaits()
{
    if (--s_count == 0)
        comm::KeyboardCommunicatorTed::setWaitingHook({});
}

void runWorkBesideWindow(QWidget *window, const QList<QWidget *> &alsoHeld, int progressDelay,
                         const QString &subject, bool cancelable, const BesideWork &work)
{
    std::vector<std::unique_ptr<BesideWindowInputHold>> otherHolds;
    for (QWidget *other : alsoHeld)
        otherHolds.push_back(std::make_unique<BesideWindowInputHold>(other));
    data::HeavyProcessMessenger messenger;
    // A top-level window of its own, so that the held input of the window does not
    // hold its Cancel.
    QPointer<ProgressBarForm> form = new ProgressBarForm(nullptr);
    form->setObjectName(QStringLiteral("transferProgress"));
    form->setWindowTitle(window->windowTitle());
    form->setSubject(subject);
    form->setCancelable(cancelable);
    form->setProgress(0);  // nothing is done yet; a fresh form shows a placeholder value
    form->connectToMessenger(&messenger);
    // A confirmed Cancel: the work stops before its next message.
    std::atomic<bool> canceled{false};
    QObject::connect(
        &messenger, &data::HeavyProcessMessenger::cancelSignal, &messenger,
        [&canceled, &messenger] {
            canceled.store(true);
            // Work that watches the messenger itself sees the cancel too.
            if (!messenger.isCanceled())
                messenger.emitCancel();
        },
        Qt::DirectConnection);
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, form.data(), [form, window] {
        if (!form)
            return;
        // Over the window whose work it shows, not at the screen's corner.
        vyro::gui::showOverWindow(form, window);
    });
    showTimer.start(progressDelay);
    BesideWindowProgressClose closeAsCancel(form, cancelable, canceled);

    BesideWindowInputHold hold(window);
    const BesideWindowWaits waits;
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work(messenger, canceled);
        done.store(true);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    while (!done.load())
        loop.exec();
    worker.join();
    showTimer.stop();
    delete form.data();
}

bool BesideWindow::run(const QString &subject, bool cancelable, const BesideWork &work,
                       const QList<QWidget *> &alsoHeld)
{
    if (m_running)
        return false;
    m_running = true;
    runWorkBesideWindow(m_window, alsoHeld, m_progressDelay, subject, cancelable, work);
    m_running = false;
    return true;
}

void BesideWindow::tellOutcome(const QString &text)
{
    m_lastOutcome = text;
    const QString title =
        m_window->windowTitle().isEmpty() ? QStringLiteral("Transfer") : m_window->windowTitle();
    EditorFormOutcomeBox box(m_window, title, text);
    vyro::gui::ModalDialogRunner::run(box);
}

bool BesideWindow::keyboardReady(const char *operation)
{
    if (EditorTransfers::keyboardConnected())
        return true;
    tellOutcome(QString::fromLatin1(operation) + QStringLiteral(" failed: the keyboard is not connected."));
    return false;
}

}  // namespace kyv::ted::gui
