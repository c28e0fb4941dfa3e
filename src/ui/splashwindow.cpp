/*
 * Builds the start-up window from its form, gives its bar the shared Fusion style, centres it and
 * fills in the icon, name and version. The main window turns each phase's progress into a bar
 * fraction with progressForPhase() and hands it to setProgress(), which draws the bar at once.
 */
#include "ui/splashwindow.h"

#include "base/keyboardinfo.h"
#include "ui/applicationinfo.h"
#include "ui/sharedstyle.h"
#include "ui_splashwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace kyv::vyro::gui {

namespace {
// Puts the window's frame in the middle of the primary screen's usable area.
void centreOnPrimaryScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
}  // namespace

SplashWindow::SplashWindow(QWidget *parent) : QWidget(parent), m_ui(new Ui::SplashWindow)
{
    m_ui->setupUi(this);
    m_ui->progressBar->setStyle(sharedFusionStyle());
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setProgress(0);
    centreOnPrimaryScreen(this);

    // The icon comes from the first model listed; with no models the icon stays empty.
    const QList<const data::KeyboardInfo *> models = data::KeyboardInfo::keyboardInfoList();
    if (!models.isEmpty())
        m_ui->icon->setPixmap(QPixmap(models.first()->mainWindowIconResourcePath()));
    m_ui->name->setText(APPLICATION_DISPLAY_NAME);
    m_ui->version->setText(QStringLiteral("Version ") + APPLICATION_VERSION);
}

SplashWindow::~SplashWindow()
{
}

std::optional<double> SplashWindow::progressForPhase(int phase, double x)
{
    switch (phase) {
    case BeforeEditorInitialization:
        return 0.1 * x;
    case EditorInitialization:
        // For example, halfway through the editor initialisation (x = 0.5), this gives 0.1 + 0.45
        // = 0.55.
        return 0.1 + 0.9 * x;
    case Done:
        return 1.0;
    default:
        return std::nullopt;
    }
}

void SplashWindow::setProgress(double progress)
{
    // With a maximum of 100, progress 0.55 shows 55; the cast truncates toward zero.
    m_ui->progressBar->setValue(static_cast<int>(m_ui->progressBar->maximum() * progress));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace kyv::vyro::gui

#include "moc_splashwindow.cpp"
