#pragma once

#include <QDialog>
#include <QMutex>
#include <QPointer>
#include <functional>
#include <memory>

namespace Ui {
class WaitingNotifierWindow;
}

namespace kyv::vyro::gui {

// The modal "Please Wait ..." window a page puts on the stack around long work on the
// GUI thread:
//
//     WaitingNotifierWindow wait(this);
//     wait.display();
//     ... long work ...
//
// Instances nest: only the outermost one shows, and none created while suppression is
// on (the main window suppresses them while it starts up). While the outermost one
// stands, the program's windows take no input: what the user clicks or types meanwhile
// is refused when it goes (a close of a window is kept and asked afterwards; the release
// of a mouse button pressed before the wait ends that press, so that no control stays
// held down).
class WaitingNotifierWindow : public QDialog
{
    Q_OBJECT

public:
    explicit WaitingNotifierWindow(QWidget *parent = nullptr);
    ~WaitingNotifierWindow() override;

    // Shows the window when this instance may, and lets it be drawn before the caller
    // blocks the GUI thread: window-system events and paints only (no queued call, no
    // timer of the program runs), until the window is exposed (at most
    // `s_exposeWaitMs`).
    void display();
    static int s_exposeWaitMs;
    // Whether this instance is the one that shows.
    bool isDisplayable() const { return m_displayable; }

    // Applies to instances created afterwards; a window already shown stays.
    static void setSuppression(bool on);
    static bool suppression();
    // Number of instances alive.
    static int count();
    // While the outermost instance stands: lets the windows handle the window system's
    // events (as a keyboard request's wait behind it does) when the last such pass is a
    // wait's slice old. For long work between keyboard requests, such as a page built in
    // one piece while its tab's first choice waits. Elsewhere nothing.
    static void keepWindowsAlive();

protected:
    // A plain close that hides the window; the dialog's reject handling is not wanted.
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::WaitingNotifierWindow> m_ui;
    bool m_displayable = false;
    // The widget that took the press of a button held when the wait began.
    QPointer<QWidget> m_pressHolder;
    // What blocking requests did while they waited before this instance stood.
    std::function<void()> m_previousWaitingHook;

    static int s_count;
    static bool s_suppression;
    // Whether the outermost instance stands and is set up for display.
    static bool s_standing;
    static QMutex s_mutex;
};

}  // namespace kyv::vyro::gui
