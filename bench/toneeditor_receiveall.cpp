// "Receive All Parameters" in a stand-alone editor window of the largest category (the
// one with the most parameters), against the simulated keyboard with a round-trip
// latency given as the argument (milliseconds each way). Counters: messages, the value
// requests of one receive; round_trip_ms, the mean time of one request measured alone
// just before; expected_ms, messages x round trip; ratio, the wall time over expected_ms
// (goal: within 10 %, so at most 1.10); longest_stall_ms, the longest time the window's
// event loop could not run during the receive (probed every millisecond; goal: at most
// 50 ms).
#include "benchdialogs.h"
#include "benchuserfolders.h"

#include "catalogue/psutility.h"
#include "comm/keyboardcommunicatorted.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"
#include "toneeditor/shell/editorformbase.h"
#include "toneeditor/shell/psselectiondialog.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::Settings;
using kyv::ted::gui::EditorFormBase;

// The simulated backend installed by main; the benchmark reaches its keyboard through it to set
// the latency of each run.
std::shared_ptr<kyv::vyro::midi::sim::SimBackend> g_backend;

// Returns the candidate with the most parameter keys, skipping categories whose presetCount is 0,
// and puts its key count in *keys. The comparison is strict, so on a tie the earlier candidate
// wins; if no candidate qualifies, Tone comes back with *keys left at 0.
PS::Category largestCategory(int *keys)
{
    const PS::Category candidates[] = {PS::Patch,   PS::Tone,      PS::Piano, PS::Melody,   PS::Drum,
                                       PS::Drawbar, PS::LayerTone, PS::Synth, PS::Sampling, PS::Split,
                                       PS::Inst,    PS::WaveParam, PS::Dsp,   PS::Spec};
    PS::Category largest = PS::Tone;
    *keys = 0;
    for (const PS::Category category : candidates) {
        const int count = int(PsAllParameterHandler::allKeyEntries(category).size());
        if (count > *keys && PS::PsUtility::categoryInfo(category).presetCount > 0) {
            *keys = count;
            largest = category;
        }
    }
    return largest;
}

void BM_ReceiveAllOfTheLargestCategory(benchmark::State &state)
{
    QTemporaryDir folder;
    int keys = 0;
    const PS::Category category = largestCategory(&keys);
    const int latency = int(state.range(0));
    // The latency is set before the round trip is sampled, so round_trip_ms includes it.
    g_backend->keyboard()->setLatency(latency);

    // Settings::s_current points at this local object, so it is cleared before the function
    // returns.
    Settings settings(QString(), false);
    Settings::s_current = &settings;
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::Directory)] = folder.path();
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::PresetList)] =
        folder.filePath("list.lst");
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::PresetNumber)] = 1;
    {
        QFile list(folder.filePath("list.lst"));
        list.open(QIODevice::WriteOnly);
        list.write("Received\n");
        QFile set(folder.filePath(PsDataContainer::baseNameToFileName(category, QStringLiteral("Received"))));
        set.open(QIODevice::WriteOnly);
    }
    // This clicks OK without running the dialog's own loop, so no modal wait falls inside the
    // timed receive.
    EditorFormBase::setSelectionRunner([](kyv::ted::gui::PsSelectionDialog *dialog) {
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();  // Preset 0
        return dialog->result();
    });
    // The outcome box does nothing, so no box blocks the end of the receive.
    EditorFormBase::setOutcomeBox([](QWidget *, const QString &, const QString &) {});

    EditorFormBase window(category);
    window.initialize();
    window.unlockPsData();
    window.show();
    QAction *receive = window.findChild<QAction *>(QStringLiteral("Receive All Parameters"));

    // One request alone, as the receive makes them.
    auto *comm = PsDataContainer::keyComm();
    // 20 requests are timed back to back and averaged; if they take 100 ms in total, roundTrip is
    // 5 ms.
    const int samples = 20;
    QElapsedTimer rtt;
    rtt.start();
    for (int i = 0; i < samples; ++i)
        comm->receiveParameter(category, 0, 0, 0, {}, PS::Preset);
    const double roundTrip = double(rtt.nsecsElapsed()) / 1e6 / samples;

    double longestStall = 0;
    double wall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 lastProbe = 0;
        qint64 stall = 0;
        QTimer probe;
        probe.setInterval(1);
        // This measures the largest gap between 1 ms ticks. Ticks only arrive while the receive
        // lets the event loop run.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            stall = std::max(stall, now - lastProbe);
            lastProbe = now;
        });
        probe.start();
        receive->trigger();
        // wall is overwritten on each iteration, so ratio reflects the last receive.
        wall = double(clock.nsecsElapsed()) / 1e6;
        probe.stop();
        // The tail since the last tick also counts. A receive that never yields shows as one stall
        // as long as the whole receive.
        longestStall = std::max(longestStall, double(std::max(stall, clock.elapsed() - lastProbe)));
    }
    // For example, 5 ms × 400 keys gives 2,000 ms expected; a wall time of 2,150 ms gives a ratio
    // of 1.075.
    const double expected = roundTrip * keys;
    state.counters["messages"] = keys;
    state.counters["round_trip_ms"] = roundTrip;
    state.counters["expected_ms"] = expected;
    state.counters["ratio"] = expected > 0 ? wall / expected : 0;
    state.counters["longest_stall_ms"] = longestStall;
    state.SetLabel(PS::PsUtility::categoryInfo(category).name.toStdString() + " " +
                   window.lastTransferOutcome().toStdString());
    // The hooks are reset so that nothing installed here outlives this run.
    EditorFormBase::setSelectionRunner({});
    EditorFormBase::setOutcomeBox({});
    Settings::s_current = nullptr;
}

}  // namespace

// One run with 0 ms and one with 1 ms latency. Real time is used because the receive spends its
// time waiting on the keyboard.
BENCHMARK(BM_ReceiveAllOfTheLargestCategory)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // Fresh user folders are set before QApplication exists.
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    answerBenchDialogs();
    // The backend is installed before the communicator instance is created.
    g_backend = kyv::vyro::midi::sim::SimBackend::installDefault();
    kyv::ted::comm::KeyboardCommunicatorTed::instance();
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The backend is released while the QApplication, destroyed at the return, still exists.
    g_backend.reset();
    return 0;
}
