// The all-data backup and restore (3,714,852 bytes) through the communicator and the
// simulated keyboard, at zero latency and with a latency per message each way.
//
// Second argument 1: the benchmark's main thread runs an event loop while the transfer
// runs, as a GUI thread does, with the command's progress wired to a receiver there the
// way the librarian's pages wire it; gui_events counts the events that thread handled
// and gui_progress the progress reports it got.
//
// Counters: wall_s and process_cpu_s / worker_cpu_s of the transfer; pause_s, the pause
// the protocol prescribes (the restore's wait after its first image); round_trips, the
// keyboard's replies, each awaited by the computer; bound_s, what the latency alone
// costs (round trips x both delays) plus the pause; over_bound_pct, how far the wall
// time lies above that bound; cpu_per_wall, the process's CPU time over the transfer's
// wall time, to be read beside over_bound_pct: the same work shows the same CPU time on
// any machine, so a wall time far over the bound with a cpu_per_wall well below an idle
// run's is a run that waited for a core on a saturated machine, not a slow program.
#include "comm/alldatabulkreceivecommand.h"
#include "comm/alldatabulksendcommand.h"
#include "comm/finishwaiter.h"
#include "comm/keyboardcommunicator.h"
#include "midi/ideviceinfo.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>

#include <pthread.h>
#include <time.h>

#include <memory>

using namespace kyv::vyro;
using kyv::vyro::midi::sim::SimTranscriptEntry;

namespace {

struct Rig {
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = std::make_shared<midi::sim::SimKeyboard>();
    std::shared_ptr<midi::sim::SimBackend> backend = std::make_shared<midi::sim::SimBackend>();
    std::unique_ptr<comm::KeyboardCommunicator> comm;

    Rig()
    {
        backend->addPort(midi::KEYBOARD_ENDPOINT_NAME, keyboard);
        midi::MidiBackend::install(backend);
        comm = std::make_unique<comm::KeyboardCommunicator>();
    }
    ~Rig()
    {
        comm.reset();
        keyboard->waitIdle(3000);
        midi::MidiBackend::install(nullptr);
    }
};

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The worker's CPU clock, read from inside a command it runs.
class CpuClockProbe : public comm::AbstractCommand
{
public:
    CpuClockProbe() : AbstractCommand(nullptr) {}
    clockid_t clock{};
    void mainProcess() override
    {
        pthread_getcpuclockid(pthread_self(), &clock);
        finish();
    }
    QVariant result() const override { return {}; }
    bool isRequiredClearMidiIn() const override { return false; }
};

// Counts the events the main thread handles.
class EventCounter : public QObject
{
public:
    qint64 count = 0;
    bool eventFilter(QObject *, QEvent *) override
    {
        ++count;
        return false;
    }
};

// Stands in for a progress strip.
class ProgressSink : public QObject
{
    Q_OBJECT

public:
    qint64 reports = 0;
    int lastDone = 0;

public slots:
    void progress(int done, int)
    {
        ++reports;
        lastDone = done;
    }
};

// Runs the command while this (the main) thread spins its event loop.
QVariant runInEventLoop(Rig &rig, const comm::CommandPointer &command)
{
    QEventLoop loop;
    QVariant result;
    QObject::connect(command.data(), qOverload<QVariant>(&comm::AbstractCommand::finished), &loop,
                     [&](const QVariant &r) {
                         result = r;
                         loop.quit();
                     });
    comm::CommandPointer c = command;
    rig.comm->queue().enqueue(c, comm::CommandQueue::Heavy);
    loop.exec();
    return result;
}

QVariant runAndWait(Rig &rig, const comm::CommandPointer &command)
{
    kyv::ted::comm::FinishWaiter waiter;
    waiter.watch(command.data());
    comm::CommandPointer c = command;
    rig.comm->queue().enqueue(c, comm::CommandQueue::Heavy);
    waiter.wait();
    return waiter.result();
}

clockid_t workerClock(Rig &rig)
{
    QSharedPointer<CpuClockProbe> probe(new CpuClockProbe);
    runAndWait(rig, probe);
    return probe->clock;
}

int keyboardReplies(const QList<SimTranscriptEntry> &transcript)
{
    int n = 0;
    for (const SimTranscriptEntry &e : transcript)
        n += e.direction == SimTranscriptEntry::FromKeyboard;
    return n;
}

QByteArray fillKeyboard(midi::sim::SimKeyboard &keyboard)
{
    QRandomGenerator rng(852);
    QByteArray all;
    const QList<quint32> sizes = keyboard.layout().allDataBlockSizes;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        QByteArray block(sizes[i], Qt::Uninitialized);
        for (qsizetype j = 0; j < block.size(); ++j)
            block[j] = char(rng.bounded(256));
        keyboard.setArea(sysex::PS::All, sysex::PS::Store, quint32(i), block);
        all += block;
    }
    return all;
}

enum class Direction { Backup, Restore };

void runTransfer(benchmark::State &state, Direction direction)
{
    const int latencyUs = int(state.range(0));
    const bool eventLoop = state.range(1) != 0;
    Rig rig;
    if (!rig.comm->isConnected()) {
        state.SkipWithError("the simulated keyboard was not found");
        return;
    }
    const QByteArray backup = fillKeyboard(*rig.keyboard);
    const clockid_t worker = workerClock(rig);
    rig.keyboard->setLatencyMicroseconds(latencyUs, latencyUs);

    for (auto _ : state) {
        rig.keyboard->setTranscriptLimit(0);  // every reply is counted
        rig.keyboard->clearTranscript();
        comm::CommandPointer command;
        int pauseMs = 0;
        ProgressSink sink;
        comm::KeyboardCommunicator::ConnectInfo info;
        if (eventLoop) {
            info.receiver = &sink;
            info.progressSlot = SLOT(progress(int,int));
        }
        if (direction == Direction::Backup) {
            command = rig.comm->createAllDataBulkReceiveCommand(info);
        } else {
            auto restore = rig.comm->createAllDataBulkSendCommand(backup, QStringLiteral("Restore"), info);
            pauseMs = 1000;  // the command's own default
            command = restore;
        }
        const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double workerBefore = cpuSeconds(worker);
        EventCounter events;
        if (eventLoop)
            QCoreApplication::instance()->installEventFilter(&events);
        QElapsedTimer wall;
        wall.start();
        const QVariant result = eventLoop ? runInEventLoop(rig, command) : runAndWait(rig, command);
        const double wallS = double(wall.nsecsElapsed()) / 1e9;
        if (eventLoop) {
            // What is still queued for this thread belongs to the transfer as well.
            QCoreApplication::processEvents();
            QCoreApplication::instance()->removeEventFilter(&events);
            state.counters["gui_events"] = double(events.count);
            state.counters["gui_progress"] = double(sink.reports);
        }
        state.SetIterationTime(wallS);
        const double processCpuS = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
        state.counters["process_cpu_s"] = processCpuS;
        state.counters["worker_cpu_s"] = cpuSeconds(worker) - workerBefore;
        if (command->errorCode() != comm::CommandErrorCode::None) {
            state.SkipWithError("the transfer failed");
            break;
        }
        rig.keyboard->waitIdle(3000);
        const int replies = keyboardReplies(rig.keyboard->transcript());
        const double boundS = replies * 2.0 * latencyUs / 1e6 + pauseMs / 1e3;
        state.counters["wall_s"] = wallS;
        state.counters["pause_s"] = pauseMs / 1e3;
        state.counters["round_trips"] = replies;
        state.counters["bound_s"] = boundS;
        state.counters["over_bound_pct"] = boundS > 0 ? (wallS - boundS) / boundS * 100.0 : 0.0;
        state.counters["cpu_per_wall"] = wallS > 0 ? processCpuS / wallS : 0.0;
        state.counters["wall_beyond_pause_s"] = wallS - pauseMs / 1e3;
    }
    state.SetBytesProcessed(state.iterations() * backup.size());
}

void BM_AllDataBackup(benchmark::State &state)
{
    runTransfer(state, Direction::Backup);
}
void BM_AllDataRestore(benchmark::State &state)
{
    runTransfer(state, Direction::Restore);
}

// Arguments: latency per message each way in microseconds; 1 for a main thread that runs
// an event loop.
BENCHMARK(BM_AllDataBackup)->ArgsProduct({{0, 250}, {0, 1}})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AllDataRestore)->ArgsProduct({{0, 250}, {0, 1}})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bulk_transfer.moc"
