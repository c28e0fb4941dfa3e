// On a real X display (run it under `xvfb-run -a`): how long the main window leaves the
// window manager's "are you alive" question (_NET_WM_PING) unanswered while the program
// works, measured by the probe of benchping.h. Each case runs in a started main window
// against the simulated keyboard:
// - BM_EnterMode: a click on Parameter Edit until the mode has painted;
// - BM_ChoosePerformance/<round trip ms>: three performances chosen on the Performance
//   tab, at 0 and 20 ms keyboard round trip;
// - BM_ToneFirstShow/<0|1>: on the Tone tab, the first choice of a sampled tone (U:200)
//   and of a drum set, each showing its page for the first time.
// Counters: longest_unanswered_ms (the longest a ping waited for its answer; goal: under
// 50 ms), ms (the action until painted; goal for a first show: 100 ms), boxes (message
// boxes shown; 0 expected).
#include "benchdialogs.h"
#include "benchping.h"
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

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace kyv::vyro;
namespace PS = kyv::vyro::sysex::PS;
using benchping::PingProbe;
using benchping::pinged;
using benchping::settle;

namespace {

std::shared_ptr<midi::sim::SimKeyboard> pingKeyboard()
{
    auto backend = std::dynamic_pointer_cast<midi::sim::SimBackend>(midi::MidiBackend::current());
    return backend ? backend->keyboard() : nullptr;
}

// The real main window, started and idle, with a probe on it.
struct Started {
    std::unique_ptr<gui::MainWindow> window;
    std::unique_ptr<PingProbe> probe;
};

Started startedWindow()
{
    Started started;
    started.window = std::make_unique<gui::MainWindow>();
    started.window->setVisible(true);
    QElapsedTimer connecting;
    connecting.start();
    while (!started.window->isStartFinished() && connecting.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!started.window->isStartFinished())
        return {};
    settle(300);
    started.probe = std::make_unique<PingProbe>(xcb_window_t(started.window->winId()));
    if (!started.probe->isConnected())
        return {};
    return started;
}

void BM_EnterMode(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    double longest = 0, ms = 0;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!started.window) {
            state.SkipWithError("the window did not start, or the probe has no display");
            return;
        }
        double seconds = -1;
        longest = std::max(longest, pinged(*started.probe, [&] { seconds = enterMode(*started.window); }));
        if (seconds < 0) {
            state.SkipWithError("the mode did not show");
            return;
        }
        ms = std::max(ms, 1000 * seconds);
    }
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["ms"] = ms;
    state.counters["boxes"] = benchBoxCount() - boxesBefore;
}
BENCHMARK(BM_EnterMode)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ChoosePerformance(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    const int roundTripMs = int(state.range(0));
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard();
    double longest = 0, total = 0;
    int chosen = 0, runs = 0;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!keyboard || !started.window || enterMode(*started.window) < 0) {
            state.SkipWithError("the window or the mode did not start, or the probe has no display");
            return;
        }
        settle(200);
        auto *patch = started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabPatch"));
        if (!patch) {
            state.SkipWithError("the Performance tab is missing");
            return;
        }
        keyboard->setLatencyMicroseconds(roundTripMs * 500, roundTripMs * 500);
        for (int area : {5, 6, 7}) {
            double seconds = -1;
            longest = std::max(longest, pinged(*started.probe, [&] {
                seconds = untilPainted(patch, [&] {
                    if (patch->onSelectData(PS::Patch, PS::Preset, area))
                        ++chosen;
                });
            }));
            total += std::max(0.0, seconds);
            ++runs;
        }
        keyboard->setLatencyMicroseconds(250, 250);
    }
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["ms_per_choice"] = runs ? 1000 * total / runs : 0;
    state.counters["chosen"] = chosen;
    state.counters["boxes"] = benchBoxCount() - boxesBefore;
}
BENCHMARK(BM_ChoosePerformance)
    ->Arg(0)
    ->Arg(20)
    ->ArgName("round_trip_ms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ToneFirstShow(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    const bool drum = state.range(0) != 0;
    state.SetLabel(drum ? "drum set P:400" : "sampled tone U:200");
    double longest = 0, ms = 0;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!started.window || enterMode(*started.window) < 0 || showTab(*started.window, "tabTone") < 0) {
            state.SkipWithError("the window, the mode or its Tone tab did not show, or the probe has no display");
            return;
        }
        settle(200);
        auto *tone = started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabTone"));
        double seconds = -1;
        bool taken = false;
        longest = std::max(longest, pinged(*started.probe, [&] {
            seconds = untilPainted(tone, [&] {
                taken = drum ? tone->onSelectData(PS::Drum, PS::Preset, 0) : tone->onSelectData(PS::Sampling, PS::Store, 0);
            });
        }));
        if (seconds < 0 || !taken) {
            state.SkipWithError("the tone was not chosen");
            return;
        }
        ms = std::max(ms, 1000 * seconds);
    }
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["ms"] = ms;
    state.counters["boxes"] = benchBoxCount() - boxesBefore;
}
BENCHMARK(BM_ToneFirstShow)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY")) {
        std::fprintf(stderr, "bench_window_ping needs an X display: run it under xvfb-run -a\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    kyv::app::keepLargeBlocksOffTheHeap();  // as the program does
    QTemporaryDir home;
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4"));
    if (!startProgramServices())
        return 1;
    // Every edit area a choice receives holds its category's defaults.
    if (std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard()) {
        keyboard->fillEditAreas([](PS::Category category) {
            if (category == PS::WaveData)
                return QByteArray();
            const kyv::ted::data::PsDataContainer empty(category);
            return kyv::ted::data::PsAllParameterHandler::psDataToBinary(&empty);
        });
        keyboard->setLatencyMicroseconds(250, 250);
    }
    gui::MessageDialog::initialize();
    answerBenchDialogs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
