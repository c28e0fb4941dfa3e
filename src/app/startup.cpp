#include "app/startup.h"

#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "comm/keyboardcommunicator.h"
#include "files/bulkdumpdatalist.h"
#include "files/zqdatafilefactory.h"
#include "files/zqsdcardcommandfactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midiclient.h"
#include "midi/midilog.h"
#include "midi/sim/simbackend.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "shell/mainwindow.h"
#include "transfer/localtreeview.h"
#include "ui/iconprovider.h"
#include "ui/messagedialog.h"
#include "ui/multiplerundetector.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <functional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kyv::app {

namespace {

// Reports once the window's first paint has been handled: what the user sees first.
class FirstPaintReporter : public QObject
{
public:
    FirstPaintReporter(QWidget *window, std::function<void()> report)
        : QObject(window)
        , m_report(std::move(report))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            watched->removeEventFilter(this);
            // Queued: runs after this paint has been handled and flushed.
            QMetaObject::invokeMethod(
                this, [this] { m_report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_report;
    bool m_seen = false;
};

// Reports once the start's work after the first paint is done: the window has sent
// constructed() and no list is still listing its folder in the background.
class StartedReporter : public QObject
{
public:
    explicit StartedReporter(vyro::gui::MainWindow *window)
        : QObject(window)
        , m_window(window)
    {
        // Queued: runs once the window's start work, which ends with this signal, returned.
        connect(window, &vyro::gui::MainWindow::constructed, this, &StartedReporter::check,
                Qt::QueuedConnection);
    }

private:
    void check()
    {
        for (vyro::gui::LocalTreeView *list : m_window->findChildren<vyro::gui::LocalTreeView *>()) {
            if (list->isListing()) {
                connect(list, &vyro::gui::LocalTreeView::reloaded, this, &StartedReporter::check,
                        Qt::SingleShotConnection);
                return;
            }
        }
        std::fprintf(stderr, "main window started\n");
        QCoreApplication::exit(0);
    }

    vyro::gui::MainWindow *m_window;
};

// Seams for scripts and tests, never for users: boxes answered on stderr instead of
// shown (a headless run must not block on a box nobody can click), and a run that ends
// as soon as the main window has been painted (or, with ZQ_QUIT_WHEN_STARTED, once the
// start's work after that paint is done too), optionally grabbing it into a PNG first.
void installHeadlessSeams(vyro::gui::MainWindow *window)
{
    const QString grabPath = qEnvironmentVariable("ZQ_GRAB_MAIN_WINDOW");
    const bool quitWhenStarted = qEnvironmentVariableIsSet("ZQ_QUIT_WHEN_STARTED");
    const bool quit =
        qEnvironmentVariableIsSet("ZQ_QUIT_WHEN_SHOWN") || quitWhenStarted || !grabPath.isEmpty();
    if (!quit)
        return;
    if (quitWhenStarted)
        new StartedReporter(window);
    // Installed after the window's own first-paint filter, so it is asked first and the
    // mark is made before the work the window leaves until after its first paint.
    new FirstPaintReporter(window, [window, grabPath, quitWhenStarted] {
        if (grabPath.isEmpty()) {
            std::fprintf(stderr, "main window shown\n");
            if (!quitWhenStarted)
                QCoreApplication::exit(0);
            return;
        }
        // A grab waits a moment more, so that the keyboard list has its names.
        QTimer::singleShot(1500, window, [window, grabPath] {
            if (!window->grab().save(grabPath))
                std::fprintf(stderr, "Could not write %s\n", qPrintable(grabPath));
            std::fprintf(stderr, "main window shown\n");
            QCoreApplication::exit(0);
        });
    });
}

void installHeadlessBoxes()
{
    if (!qEnvironmentVariableIsSet("ZQ_HEADLESS_BOXES"))
        return;
    vyro::gui::MessageDialog::setPresenter([](const vyro::gui::MessageBoxRequest &box) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
        return box.buttons.size() == 1 ? box.buttons.first() : QMessageBox::NoButton;
    });
}

}  // namespace

QString midiUnavailableReason(vyro::midi::MidiBackend &backend)
{
    if (backend.initialize())
        return QString();
    if (backend.backendName() == QLatin1String("alsa"))
        return QStringLiteral("No ALSA sequencer (/dev/snd/seq): MIDI is off, no keyboard can connect");
    return QStringLiteral("No MIDI system (%1): MIDI is off, no keyboard can connect")
        .arg(backend.backendName());
}

void fillSimulatedEditAreas(vyro::midi::MidiBackend &backend)
{
    auto *sim = dynamic_cast<vyro::midi::sim::SimBackend *>(&backend);
    const std::shared_ptr<vyro::midi::sim::SimKeyboard> keyboard = sim ? sim->keyboard() : nullptr;
    if (!keyboard)
        return;
    keyboard->fillEditAreas([](vyro::sysex::PS::Category category) {
        // Wave memory is no parameter set: it starts without a wave.
        if (category == vyro::sysex::PS::WaveData)
            return QByteArray();
        const ted::data::PsDataContainer empty(category);
        return ted::data::PsAllParameterHandler::psDataToBinary(&empty);
    });
    // An area the keyboard list clears then reads as empty, as on the keyboard.
    keyboard->setEmptySets(vyro::data::clearingBodies());
}

void keepLargeBlocksOffTheHeap()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc raising it after each large block is freed.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

int run(int argc, char **argv)
{
    keepLargeBlocksOffTheHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4"));

    // The parts that install themselves into lower layers, before anything uses them.
    vyro::midi::MidiBackendSelector::install();
    vyro::file::registerDataFileFactory();
    vyro::file::registerSdCardCommandFactory();
    vyro::etc::IconProvider::install();

    QApplication::setWindowIcon(
        QIcon(vyro::data::KeyboardInfo::keyboardInfoList().first()->mainWindowIconResourcePath()));
    vyro::gui::MessageDialog::initialize();
    installHeadlessBoxes();

    if (vyro::etc::MultipleRunDetector::multipleRun()) {
        vyro::gui::MessageDialog::showErrorStatic(5, QVariant());
        return -1;
    }

    // A settings file the program does not read (a FIFO would block the start, a file far
    // larger than any the program writes would hold it for seconds) stops the start, and
    // is left as it is for the user: starting on the defaults would write them over it.
    if (const QString refusal = vyro::etc::Settings::get()->refusal(); !refusal.isEmpty()) {
        vyro::gui::MessageDialog::showWarning(
            QStringLiteral("The settings file %1 is %2. It is left as it is; move it away to start with "
                           "the default settings.")
                .arg(vyro::gui::MessageDialog::oneLine(vyro::etc::Settings::get()->filePath()), refusal));
        return 1;
    }

    const QString reason = midiUnavailableReason(*vyro::midi::MidiClient::getRef());
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        if (vyro::etc::Settings::get()->m_midiLogEnabled)
            vyro::midi::MidiLog::appendNote(reason);
        vyro::gui::MainWindow::setMidiUnavailableReason(reason);
    }

    auto *communicator = vyro::comm::KeyboardCommunicator::instance();
    communicator->lock_receiveParameter();
    vyro::gui::MainWindow window;
    communicator->unlock_receiveParameter();
    // The simulated keyboard's user areas are filled once the window has been painted,
    // before the window's own work after its first paint (the first connection attempt):
    // the window talks to the keyboard only from then on.
    if (const std::shared_ptr<vyro::midi::MidiBackend> backend = vyro::midi::MidiBackend::current())
        new FirstPaintReporter(&window, [backend] { fillSimulatedEditAreas(*backend); });
    installHeadlessSeams(&window);  // before the show, so that it sees the first paint
    window.setVisible(true);
    return QApplication::exec();
}

}  // namespace kyv::app
