// Single-parameter round trips through the communicator and the simulated keyboard at
// zero latency, and the CPU an idle worker costs.
#include "comm/finishwaiter.h"
#include "comm/keyboardcommunicator.h"
#include "midi/ideviceinfo.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>

#include <pthread.h>
#include <time.h>

#include <memory>

using namespace kyv::vyro;

namespace {

// Adds the simulated keyboard as a port under the keyboard endpoint name and installs the backend,
// and only then creates the communicator; the destructor undoes these steps in reverse order.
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
        // Drops the communicator first so it stops using the keyboard, then waits for the keyboard
        // to go idle, and only then uninstalls the backend.
        comm.reset();
        keyboard->waitIdle(3000);
        midi::MidiBackend::install(nullptr);
    }
};

// Records the worker's thread so its CPU clock can be read.
class ThreadProbe : public comm::AbstractCommand
{
public:
    // Has no parent command; it is shared through a QSharedPointer and only records which thread
    // runs it.
    ThreadProbe() : AbstractCommand(nullptr) {}
    pthread_t thread{};
    void mainProcess() override
    {
        // Runs on whichever thread processes the communicator's queue; finish() is what lets the
        // FinishWaiter in BM_IdleWorkerCpu return.
        thread = pthread_self();
        finish();
    }
    QVariant result() const override { return {}; }
    bool isRequiredClearMidiIn() const override { return false; }
};

// Turns a clock reading into seconds, e.g. 2 s and 500000000 ns give 2.5; if the call fails, ts
// stays zero and the result is 0.
double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void BM_SingleParameterRoundTrip(benchmark::State &state)
{
    Rig rig;
    if (!rig.comm->isConnected()) {
        state.SkipWithError("the simulated keyboard was not found");
        return;
    }
    bool ok = false;
    // Each iteration is one request and its answer; the first failed request ends the loop and
    // marks the run as failed.
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.comm->receiveParameter(&ok, sysex::PS::System, 3));
        if (!ok) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // kIsRate divides the iteration count by the elapsed time, which UseRealTime makes wall-clock
    // time.
    state.counters["round_trips_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SingleParameterRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_IdleWorkerCpu(benchmark::State &state)
{
    Rig rig;
    QSharedPointer<ThreadProbe> probe(new ThreadProbe);
    kyv::ted::comm::FinishWaiter waiter;
    waiter.watch(probe.data());
    comm::CommandPointer p = probe;
    // Sending the probe through the queue makes the worker record its own thread; wait() blocks
    // until finish(), so probe->thread is set before it is read.
    rig.comm->queue().enqueue(p, comm::CommandQueue::Normal);
    waiter.wait();
    clockid_t workerClock{};
    pthread_getcpuclockid(probe->thread, &workerClock);

    // Idle time in milliseconds; with Arg(10000) and one iteration, the worker is watched for 10
    // s.
    const int idleMs = int(state.range(0));
    for (auto _ : state) {
        const double workerBefore = cpuSeconds(workerClock);
        const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        QThread::msleep(idleMs);
        // CPU time used during the sleep, in ms; e.g. a worker clock that advances by 0.002 s
        // gives 2.
        state.counters["worker_cpu_ms"] = (cpuSeconds(workerClock) - workerBefore) * 1e3;
        state.counters["process_cpu_ms"] = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) * 1e3;
    }
}
BENCHMARK(BM_IdleWorkerCpu)->Arg(10000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // Created before any benchmark runs, because the communicator and its commands are Qt objects.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Exits with 1 on an unknown flag instead of running with it ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
