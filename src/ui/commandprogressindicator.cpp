/*
 * Drives the progress strip: start() shows it with a title, setProgressValue() moves the current
 * bar, and the count slots move the total bar; reaching the total schedules a delayed hide. Each
 * hide the program causes emits hided(), which resets the count to 0/0 for the next batch. The
 * current bar's text is rebuilt from m_title on every start and on every resize of the bar.
 */
#include "ui/commandprogressindicator.h"

#include "ui/messagedialog.h"
#include "ui/sharedstyle.h"
#include "ui_commandprogressindicator.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHideEvent>
#include <QShowEvent>
#include <QSpacerItem>

#include <algorithm>

namespace kyv::vyro::gui {

CommandProgressIndicator::CommandProgressIndicator(QWidget *parent)
    : QWidget(parent), m_ui(new Ui::CommandProgressIndicator)
{
    m_ui->setupUi(this);
    // Starts at 0/0, which counts as finished and so arms the hide timer; this is harmless before
    // the first show, and any start stops the timer.
    resetCommandCount();
    m_ui->progressBarTotal->setStyle(sharedFusionStyle());
    m_ui->progressBarCurrent->setStyle(sharedFusionStyle());
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(this, &CommandProgressIndicator::hided, this, &CommandProgressIndicator::resetCommandCount);
    connect(m_ui->cancelPushButton, &QPushButton::clicked, this, &CommandProgressIndicator::requestCancel);
    // Watched so that the elided title follows the bar's width.
    m_ui->progressBarCurrent->installEventFilter(this);
}

CommandProgressIndicator::~CommandProgressIndicator()
{
    delete m_ui;
}

QString CommandProgressIndicator::titleOf(const QVariant &title)
{
    return title.canConvert<QString>() ? title.toString() : QString();
}

void CommandProgressIndicator::start(const QString &title)
{
    m_ui->cancelPushButton->setEnabled(true);
    showTotalProgress();
    startCommon(title);
}

void CommandProgressIndicator::start(const QVariant &title)
{
    start(titleOf(title));
}

void CommandProgressIndicator::startWithoutTotalProgress(const QString &title)
{
    hideTotalProgress();
    startCommon(title);
}

void CommandProgressIndicator::startWithoutTotalProgress(const QVariant &title)
{
    startWithoutTotalProgress(titleOf(title));
}

void CommandProgressIndicator::startCommon(const QString &title)
{
    // Keeps a hide scheduled by the previous batch's end from hiding the strip under a new
    // command.
    m_hideTimer.stop();
    m_title = title;
    updateCurrentFormat();
    setProgressValue(0);
    show();
}

void CommandProgressIndicator::updateCurrentFormat()
{
    static const QString percent = QStringLiteral("    (%p%)");
    QProgressBar *bar = m_ui->progressBarCurrent;
    const QFontMetrics metrics(bar->font());
    // Room for the widest percentage and the style's margins around the text.
    const int room = bar->contentsRect().width() - metrics.horizontalAdvance(QStringLiteral("    (100%)"))
        - 2 * metrics.averageCharWidth() - 8;
    QString title = m_title;
    // Newlines become spaces so the title stays on one line; a bar narrower than the percentage
    // text gives a room of 0, never a negative width.
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bar->setFormat(metrics.elidedText(title, Qt::ElideMiddle, std::max(room, 0)) + percent);
}

bool CommandProgressIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->progressBarCurrent && event->type() == QEvent::Resize)
        updateCurrentFormat();
    return QWidget::eventFilter(watched, event);
}

void CommandProgressIndicator::setCommandCount(int current, int max)
{
    // current >= max holds both for a finished batch (5/5) and for the 0/0 reset; a start before
    // the delay ends cancels the hide.
    if (current >= max)
        hideWithDelay(m_hideDelay);
    m_currentCount = current;
    m_maxCount = max;
    m_ui->progressBarTotal->setMaximum(max);
    m_ui->progressBarTotal->setValue(current);
    m_ui->progressBarTotal->setFormat(QStringLiteral("%1/%2").arg(current).arg(max));
}

void CommandProgressIndicator::resetCommandCount()
{
    setCommandCount(0, 0);
}

void CommandProgressIndicator::incrementCommandCountMax()
{
    // From 2/4 this gives 2/5, so the strip stays until five commands have finished.
    setCommandCount(m_currentCount, m_maxCount + 1);
}

void CommandProgressIndicator::incrementCommandCountCurrent()
{
    setCommandCount(m_currentCount + 1, m_maxCount);
}

void CommandProgressIndicator::setProgressValue(int value)
{
    QProgressBar *bar = m_ui->progressBarCurrent;
    // Clamped so that a value beyond the range still puts the bar at its end.
    bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}

void CommandProgressIndicator::setProgressValue(int current, int max)
{
    const int top = m_ui->progressBarCurrent->maximum();
    // Scaled to the bar's own maximum: if that maximum were 100, 3 of 8 gives int(37.5) = 37; no
    // total or a negative count gives 0, and current at or past max gives the full bar.
    if (max < 1 || current < 0)
        setProgressValue(0);
    else if (current < max)
        setProgressValue(static_cast<int>(static_cast<double>(current) * top / max));
    else
        setProgressValue(top);
}

void CommandProgressIndicator::setTotalSpacerWidth(int width)
{
    // Only the layout's first spacer is resized; invalidate() makes the layout use the new size.
    for (int i = 0; i < m_ui->horizontalLayout->count(); ++i) {
        if (QSpacerItem *spacer = m_ui->horizontalLayout->itemAt(i)->spacerItem()) {
            spacer->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            m_ui->horizontalLayout->invalidate();
            return;
        }
    }
}

void CommandProgressIndicator::hideTotalProgress()
{
    m_ui->progressBarTotal->hide();
    setTotalSpacerWidth(0);
}

void CommandProgressIndicator::showTotalProgress()
{
    m_ui->progressBarTotal->show();
    setTotalSpacerWidth(10);
}

void CommandProgressIndicator::requestCancel()
{
    // Suspend is requested before the question and released after either answer, so the command
    // pauses only while the question is open.
    emit suspendChangeRequested(true);
    if (MessageDialog::confirmCancel(this, SIGNAL(hided())))
        emit cancelRequested();
    emit suspendChangeRequested(false);
}

void CommandProgressIndicator::requestCancelWithoutConfirm()
{
    emit cancelRequested();
}

void CommandProgressIndicator::disableCancel()
{
    m_ui->cancelPushButton->setEnabled(false);
}

void CommandProgressIndicator::hideWithDelay(int delayTime)
{
    m_hideTimer.setInterval(delayTime);
    m_hideTimer.start();
}

void CommandProgressIndicator::hideWithDelay()
{
    hideWithDelay(m_hideDelay);
}

void CommandProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->isAccepted())
        emit showed();
}

void CommandProgressIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides from the window system are skipped, so only the program's own hides reset
    // the count.
    if (!event->spontaneous() && event->isAccepted())
        emit hided();
}

void CommandProgressIndicator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        // The total bar shows this placeholder text until the next setCommandCount() writes the
        // real count.
        m_ui->progressBarTotal->setFormat(QStringLiteral("2/10"));
        m_ui->cancelPushButton->setText(tr("Cancel"));
    }
}

}  // namespace kyv::vyro::gui

#include "moc_commandprogressindicator.cpp"
