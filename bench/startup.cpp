// Time from process start to the main window's first paint handled: the program with
// the simulated keyboard, beside two yardsticks started the same way (offscreen, fresh
// user folders): a bare Qt window, and a window showing one label (text costs the font
// database, which any real window pays). Goal: the program takes at most 1.5 times the
// one-label window. BM_PairedRatios alternates the three programs in every iteration
// (paired runs), so that a change in the machine's load touches them alike, and reports
// the median ratios of the program to each yardstick.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Starts `program` and returns the seconds until it reports its window shown.
double timeToShown(const QString &program)
{
    QTemporaryDir home;
    QDir(home.path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZQ_MIDI_BACKEND"), QStringLiteral("sim"));
    env.insert(QStringLiteral("ZQ_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    process.setReadChannel(QProcess::StandardError);
    QByteArray err;
    double shown = -1;
    while (shown < 0) {
        const bool more = process.waitForReadyRead(60000);
        err += process.readAllStandardError();
        if (err.contains("main window shown"))
            shown = timer.nsecsElapsed() / 1e9;
        else if (!more)
            break;
    }
    process.waitForFinished(60000);
    return shown;
}

void run(benchmark::State &state, const QString &program)
{
    for (auto _ : state) {
        const double seconds = timeToShown(program);
        if (seconds < 0) {
            state.SkipWithError("the program did not report its window");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareQtWindow(benchmark::State &state)
{
    run(state, QStringLiteral(ZQ_BARE_PATH));
}
BENCHMARK(BM_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OneLabelWindow(benchmark::State &state)
{
    run(state, QStringLiteral(ZQ_LABEL_PATH));
}
BENCHMARK(BM_OneLabelWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProgramWithSimulatedKeyboard(benchmark::State &state)
{
    run(state, QStringLiteral(ZQ_APP_PATH));
}
BENCHMARK(BM_ProgramWithSimulatedKeyboard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

double startupMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void BM_PairedRatios(benchmark::State &state)
{
    std::vector<double> toLabel;
    std::vector<double> toBare;
    for (auto _ : state) {
        const double label = timeToShown(QStringLiteral(ZQ_LABEL_PATH));
        const double program = timeToShown(QStringLiteral(ZQ_APP_PATH));
        const double bare = timeToShown(QStringLiteral(ZQ_BARE_PATH));
        if (label <= 0 || program <= 0 || bare <= 0) {
            state.SkipWithError("a program did not report its window");
            return;
        }
        toLabel.push_back(program / label);
        toBare.push_back(program / bare);
        state.SetIterationTime(program);
    }
    state.counters["program_to_label"] = startupMedian(toLabel);
    state.counters["program_to_bare"] = startupMedian(toBare);
}
BENCHMARK(BM_PairedRatios)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
