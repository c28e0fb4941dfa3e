#pragma once

#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace Ui {
class CommandProgressIndicator;
}

namespace kyv::vyro::gui {

// The strip under the main window's pages that shows the keyboard commands the pages
// queue: how many of the registered commands have finished ("2/5"), the running
// command's title and progress, and a Cancel button.
//
// Producers feed it through the main window's attach helpers (progressattach.h): one
// newCommandRegistered() per queued command raises the total, each commandFinished()
// the finished count, commandStarted(title) shows the strip, commandProgress(n, total)
// moves the bar. When every registered command has finished the strip hides a moment
// later; hiding starts a new count at 0/0.
class CommandProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit CommandProgressIndicator(QWidget *parent = nullptr);
    ~CommandProgressIndicator() override;

    int currentCount() const { return m_currentCount; }
    int maxCount() const { return m_maxCount; }
    // The title of the command running (the last one started).
    QString title() const { return m_title; }

    // Delay between the last command's end and the hiding (500 ms).
    int m_hideDelay = 500;

signals:
    void cancelRequested();
    void suspendChangeRequested(bool suspend);
    void showed();
    void hided();

public slots:
    void start(const QString &title);
    void start(const QVariant &title);
    void startWithoutTotalProgress(const QString &title);
    void startWithoutTotalProgress(const QVariant &title);
    void setCommandCount(int current, int max);
    void resetCommandCount();
    void incrementCommandCountMax();
    void incrementCommandCountCurrent();
    void setProgressValue(int value);
    void setProgressValue(int current, int max);
    void hideTotalProgress();
    void showTotalProgress();
    // Pauses the running command, asks "Cancel?", cancels on yes and lets the command
    // go on either way (a cancelled command ends by itself).
    void requestCancel();
    void requestCancelWithoutConfirm();
    void disableCancel();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void hideWithDelay(int delayTime);
    void hideWithDelay();

private:
    void startCommon(const QString &title);
    // The current bar's format: the title, elided in the middle to the bar's width so
    // that it stays one line with the percentage after it.
    void updateCurrentFormat();
    void setTotalSpacerWidth(int width);
    static QString titleOf(const QVariant &title);

    Ui::CommandProgressIndicator *m_ui;
    int m_currentCount = 0;
    int m_maxCount = 0;
    QTimer m_hideTimer;
    QString m_title;
};

}  // namespace kyv::vyro::gui
