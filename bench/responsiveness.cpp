// How long the GUI thread is kept from its events while the real main window backs up
// the simulated keyboard (0.25 ms latency each way) and restores the backup: a 10 ms
// timer on the GUI thread, longest_gap_ms the longest time between two of its ticks over
// the whole backup and restore, the first of the session included (one iteration: the
// first backup pays what later ones find ready). Goal: under 50 ms on an idle machine.
// rss_growth_mib, with a second argument of 8: the process's resident size after that
// many backup-and-restore pairs less its size after the first (goal: within 10 MiB).
#include "benchprogram.h"
#include "benchuserfolders.h"

#include "app/startup.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "files/zqdatafilefactory.h"
#include "files/zqsdcardcommandfactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midibackend.h"
#include "midi/midiclient.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "shell/mainwindow.h"
#include "transfer/alldatareceivebutton.h"
#include "transfer/alldatasendbutton.h"
#include "ui/iconprovider.h"
#include "ui/messagedialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace kyv::vyro;

namespace {

// The longest time between two ticks of a 10 ms timer on this thread.
class GapProbe : public QObject
{
public:
    GapProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longestMs = qMax(m_longestMs, double(m_since.nsecsElapsed()) / 1e6);
            m_since.restart();
        });
    }
    void start()
    {
        m_longestMs = 0;
        m_since.start();
        m_timer.start(10);
    }
    double stop()
    {
        m_timer.stop();
        return m_longestMs;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longestMs = 0;
};

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Waits in the event loop for the button's commandFinished; false after the timeout.
bool waitFinished(gui::AbstractCommandButton *button, int timeoutMs)
{
    QEventLoop loop;
    bool finished = false;
    const auto c = QObject::connect(button, &gui::AbstractCommandButton::commandFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return finished;
}

void fillKeyboard(midi::sim::SimKeyboard &keyboard)
{
    QRandomGenerator random(852);
    const QList<quint32> sizes = keyboard.layout().allDataBlockSizes;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        QList<quint32> words((qsizetype(sizes[i]) + 3) / 4);
        random.fillRange(words.data(), words.size());
        keyboard.setArea(sysex::PS::All, sysex::PS::Store, quint32(i),
                         QByteArray(reinterpret_cast<const char *>(words.constData()), qsizetype(sizes[i])));
    }
}

void BM_BackupAndRestoreGuiGaps(benchmark::State &state)
{
    QTemporaryDir folder;
    etc::Settings::get()->m_mainDataDirectory = folder.path();
    auto backend = std::dynamic_pointer_cast<midi::sim::SimBackend>(midi::MidiBackend::current());
    if (!backend || !backend->keyboard()) {
        state.SkipWithError("the simulated keyboard is not installed");
        return;
    }
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = backend->keyboard();
    fillKeyboard(*keyboard);
    keyboard->setLatencyMicroseconds(250, 250);

    gui::MainWindow window;
    window.setVisible(true);
    QElapsedTimer connecting;
    connecting.start();
    while (!window.isConnected() && connecting.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.isConnected()) {
        state.SkipWithError("the window did not connect");
        return;
    }
    // The Backup page, as the musician would have it open (its form is made when shown).
    auto *stack = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    stack->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("pageBackup")));
    auto *receive = window.findChild<gui::AllDataReceiveButton *>(QStringLiteral("saveBackupPushButton"));
    auto *restore = window.findChild<gui::AllDataSendButton *>(QStringLiteral("loadBackupPushButton"));
    const int pairs = int(state.range(0));
    GapProbe probe;
    double longest = 0;
    double afterFirst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        for (int pair = 0; pair < pairs; ++pair) {
            // The page's buttons come back once the strip of the last command hides.
            QElapsedTimer ready;
            ready.start();
            while (!receive->isEnabled() && ready.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            probe.start();
            receive->click();
            if (!waitFinished(receive, 600000)) {
                state.SkipWithError("the backup did not finish");
                return;
            }
            const QStringList saved = QDir(folder.path()).entryList({QStringLiteral("*.ZAL")}, QDir::Files, QDir::Time);
            if (saved.isEmpty()) {
                state.SkipWithError("no backup was saved");
                return;
            }
            restore->beginAllDataSend(QDir(folder.path()).filePath(saved.first()));
            if (!waitFinished(restore, 600000)) {
                state.SkipWithError("the restore did not finish");
                return;
            }
            longest = qMax(longest, probe.stop());
            QFile::remove(QDir(folder.path()).filePath(saved.first()));
            if (pair == 0)
                afterFirst = residentMiB();
        }
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["longest_gap_ms"] = longest;
    if (pairs > 1)
        state.counters["rss_growth_mib"] = residentMiB() - afterFirst;
}
BENCHMARK(BM_BackupAndRestoreGuiGaps)->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char **argv)
{
    // A fresh user folder and the simulated keyboard, as the start-up benchmark has them.
    kyv::app::keepLargeBlocksOffTheHeap();  // as the program does
    QTemporaryDir home;
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4"));
    if (!startProgramServices())
        return 1;
    gui::MessageDialog::initialize();
    // Questions are answered yes; anything else is an error of the run, printed.
    gui::MessageDialog::setPresenter([](const gui::MessageBoxRequest &box) {
        if (box.buttons.contains(QMessageBox::Yes))
            return QMessageBox::Yes;
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
        return box.buttons.isEmpty() ? QMessageBox::NoButton : box.buttons.first();
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
