// The Parameter Edit mode in the real main window (simulated keyboard, 0.25 ms latency
// each way, fresh user folders), each figure taken in a window of its own that has
// finished its start: BM_EnterMode, a click on the mode's button until the mode's first
// tab (Performance) has painted; BM_TabFirstShow/<n>, the n-th tab's first show in the
// mode until it has painted; BM_EnterModeAndChooseAMelodyTone, entering the mode, showing
// the Tone tab and choosing a melody tone, each until painted (counters enter_ms,
// tone_tab_ms, choose_ms). Goal: each within 100 ms. A paint is awaited with the event
// loop running in steps of at most 5 ms, so a figure may hold up to 5 ms of waiting.
#include "benchprogram.h"
#include "benchuserfolders.h"

#include "app/startup.h"
#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "files/zqdatafilefactory.h"
#include "files/zqsdcardcommandfactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midibackend.h"
#include "midi/midiclient.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "paramedit/parametereditorwidget.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "shell/mainwindow.h"
#include "ui/detachabletabwidget.h"
#include "ui/iconprovider.h"
#include "ui/messagedialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace kyv::vyro;
namespace PS = kyv::vyro::sysex::PS;

namespace {

const char *const paramEditTabs[] = {"tabPatch", "tabTone", "tabDsp", "tabMixer", "tabSpec"};

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The real main window, started and idle.
std::unique_ptr<gui::MainWindow> startedWindow()
{
    auto window = std::make_unique<gui::MainWindow>();
    window->setVisible(true);
    QElapsedTimer connecting;
    connecting.start();
    while (!window->isStartFinished() && connecting.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window->isStartFinished())
        return nullptr;
    settle(300);
    return window;
}

void BM_EnterMode(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<gui::MainWindow> window = startedWindow();
        state.ResumeTiming();
        const double seconds = window ? enterMode(*window) : -1;
        if (seconds < 0) {
            state.SkipWithError("the mode did not show");
            return;
        }
        state.SetIterationTime(seconds);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterMode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TabFirstShow(benchmark::State &state)
{
    const char *name = paramEditTabs[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) {
        std::unique_ptr<gui::MainWindow> window = startedWindow();
        if (!window || enterMode(*window) < 0) {
            state.SkipWithError("the mode did not show");
            return;
        }
        settle(200);
        const double seconds = showTab(*window, name);
        if (seconds < 0) {
            state.SkipWithError("the tab did not show");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_TabFirstShow)->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EnterModeAndChooseAMelodyTone(benchmark::State &state)
{
    double enter = 0, toneTab = 0, choose = 0;
    for (auto _ : state) {
        std::unique_ptr<gui::MainWindow> window = startedWindow();
        if (!window) {
            state.SkipWithError("the window did not finish its start");
            return;
        }
        enter = enterMode(*window);
        toneTab = showTab(*window, "tabTone");
        // The mode makes its tabs the first time it is shown.
        auto *tone = window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabTone"));
        if (!tone) {
            state.SkipWithError("the Tone tab is missing");
            return;
        }
        bool taken = false;
        choose = untilPainted(tone, [&] { taken = tone->onSelectData(PS::Melody, PS::Preset, 3); });
        if (enter < 0 || toneTab < 0 || choose < 0 || !taken) {
            state.SkipWithError("the mode, its Tone tab or the tone did not show");
            return;
        }
        state.SetIterationTime(enter + toneTab + choose);
    }
    state.counters["enter_ms"] = 1000 * enter;
    state.counters["tone_tab_ms"] = 1000 * toneTab;
    state.counters["choose_ms"] = 1000 * choose;
}
BENCHMARK(BM_EnterModeAndChooseAMelodyTone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    kyv::app::keepLargeBlocksOffTheHeap();  // as the program does
    QTemporaryDir home;
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4"));
    if (!startProgramServices())
        return 1;
    // The user areas a melody tone's choice receives hold the categories' defaults.
    if (auto backend = std::dynamic_pointer_cast<midi::sim::SimBackend>(midi::MidiBackend::current())) {
        for (PS::Category category : {PS::Melody, PS::Tone, PS::Dsp}) {
            QObject owner;
            auto *set = new kyv::ted::data::PsDataContainer(category, &owner);
            backend->keyboard()->setArea(category, PS::User, 0,
                                         kyv::ted::data::PsAllParameterHandler::psDataToBinary(set));
        }
        backend->keyboard()->setLatencyMicroseconds(250, 250);
    }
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
