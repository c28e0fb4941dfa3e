// The resident size of the real main window (simulated keyboard, fresh user folders)
// after its start and after the first visit of each page in turn, each measured once the
// page has been shown and painted and the event loop has been idle a moment, after
// malloc_trim (what the heap keeps but does not use is not counted). Goal: under 60 MiB
// after every page. Counters in MiB: start, then one per page in the order visited; after
// the Parameter Edit page (its first tab, Performance), one per other tab of the mode.
// With ZQ_GRAB_DIR set, the window is grabbed into that folder after each measure (one
// PNG per page and tab), to check that a memory change leaves every page as it was.
#include "benchprogram.h"
#include "benchuserfolders.h"

#include "app/startup.h"
#include "base/settings.h"
#include "files/zqdatafilefactory.h"
#include "files/zqsdcardcommandfactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midiclient.h"
#include "shell/mainwindow.h"
#include "ui/iconprovider.h"
#include "ui/messagedialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace kyv::vyro;

namespace {

double residentMiB()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Lets the window handle its events for `ms` milliseconds.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void BM_ResidentSizePerPage(benchmark::State &state)
{
    QTemporaryDir folder;
    etc::Settings::get()->m_mainDataDirectory = folder.path();
    const char *const pages[][2] = {
        {"pageTransfer", "transfer"},          {"pageBackup", "backup"},
        {"pagePackageEdit", "package_edit"},   {"pagePackageTransfer", "package_transfer"},
        {"pageUserWave", "user_wave"},         {"pageAudio", "audio"},
        {"pageParameterEditor", "param_edit"}, {"pagePreference", "preference"},
    };
    const char *const paramEditTabs[][2] = {
        {"tabTone", "tone"}, {"tabDsp", "dsp"}, {"tabMixer", "mixer"}, {"tabSpec", "setting"}};
    for (auto _ : state) {
        gui::MainWindow window;
        window.setVisible(true);
        QElapsedTimer connecting;
        connecting.start();
        while (!window.isStartFinished() && connecting.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!window.isStartFinished()) {
            state.SkipWithError("the window did not finish its start");
            return;
        }
        settle(1000);
        state.counters["0_start"] = residentMiB();
        auto *stack = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        int order = 1;
        for (const auto &page : pages) {
            QWidget *widget = window.findChild<QWidget *>(QString::fromLatin1(page[0]));
            if (!stack || !widget) {
                state.SkipWithError("a page is missing");
                return;
            }
            stack->setCurrentWidget(widget);
            settle(1000);
            const std::string counter = std::to_string(order++);
            state.counters[counter + "_" + page[1]] = residentMiB();
            if (qEnvironmentVariableIsSet("ZQ_GRAB_DIR"))
                window.grab().save(qEnvironmentVariable("ZQ_GRAB_DIR") + "/" + page[1] + ".png");
            if (widget->objectName() != QStringLiteral("pageParameterEditor"))
                continue;
            // The mode's other tabs, each made the first time it shows.
            auto *tabs = widget->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
            char letter = 'a';
            for (const auto &tab : paramEditTabs) {
                QWidget *tabWidget = widget->findChild<QWidget *>(QString::fromLatin1(tab[0]));
                if (!tabs || !tabWidget) {
                    state.SkipWithError("a Parameter Edit tab is missing");
                    return;
                }
                tabs->setCurrentWidget(tabWidget);
                settle(1000);
                state.counters[counter + letter++ + "_pe_" + tab[1]] = residentMiB();
                if (qEnvironmentVariableIsSet("ZQ_GRAB_DIR"))
                    window.grab().save(qEnvironmentVariable("ZQ_GRAB_DIR") + "/" + tab[1] + ".png");
            }
        }
    }
}
BENCHMARK(BM_ResidentSizePerPage)->Iterations(1)->Unit(benchmark::kSecond);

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
    // Any box is an error of the run: printed, and answered with its first button.
    gui::MessageDialog::setPresenter([](const gui::MessageBoxRequest &box) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
        return box.buttons.isEmpty() ? QMessageBox::NoButton : box.buttons.first();
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
