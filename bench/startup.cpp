// Time from process start to the main window's first paint handled: the program with
// the simulated keyboard, beside two yardsticks started the same way (offscreen, fresh
// user folders): a bare Qt window, and a window showing one label (text costs the font
// database, which any real window pays). Goal: the program takes at most 1.5 times the
// one-label window. BM_PairedRatios alternates the three programs in every iteration
// (paired runs), so that a change in the machine's load touches them alike, and reports
// the median ratios of the program to each yardstick.
//
// BM_StartWithFullFolder: the program's start with 1,000 files of every category in the
// user data folder against the same start with an empty folder, paired the same way:
// to the first paint and to the end of the work the start leaves until after it (the
// lists' first reloads, the first connection attempt). Goal: within 1.1 times the empty
// folder.
#include "base/alldatacategory.h"
#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "base/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

struct StartTimes {
    double shown = -1;  // seconds to the first paint handled
    double started = -1;  // seconds to the end of the start's work after it
};

// Fills the user data folder of `home` with `perCategory` small files of every kind the
// computer lists show: each data category of the model, whole-keyboard backups and
// packages.
bool fillUserDataFolder(const QTemporaryDir &home, int perCategory)
{
    if (perCategory == 0)
        return true;
    const QDir folder(home.filePath(QStringLiteral("Music/") + kyv::vyro::etc::Settings::organizationPath +
                                    QStringLiteral("/UserData")));
    if (!folder.mkpath(QStringLiteral(".")))
        return false;
    QStringList extensions{kyv::vyro::data::allDataCategory()->fileExtension(), QStringLiteral(".ZPK")};
    for (const kyv::vyro::data::KeyboardDataCategoryInfo &info :
         kyv::vyro::data::mx852Info()->m_categoryInfoList) {
        if (info.category)
            extensions.append(info.category->fileExtensions());
    }
    extensions.removeDuplicates();
    for (const QString &extension : extensions) {
        for (int i = 0; i < perCategory; ++i) {
            QFile file(folder.filePath(QString::number(i * 7 % 1000) + QStringLiteral(" Take ") +
                                       QString::number(i) + extension));
            if (!file.open(QIODevice::WriteOnly) || file.write("12345") != 5)
                return false;
        }
    }
    return true;
}

// Starts `program` in fresh user folders whose data folder holds `perCategory` files of
// every category, and returns the seconds until it reports its window shown and, when
// `untilStarted`, until it reports the start's work done.
StartTimes startTimes(const QString &program, int perCategory = 0, bool untilStarted = false)
{
    QTemporaryDir home;
    QDir(home.path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!fillUserDataFolder(home, perCategory))
        return {};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZQ_MIDI_BACKEND"), QStringLiteral("sim"));
    env.insert(untilStarted ? QStringLiteral("ZQ_QUIT_WHEN_STARTED") : QStringLiteral("ZQ_QUIT_WHEN_SHOWN"),
               QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    process.setReadChannel(QProcess::StandardError);
    QByteArray err;
    StartTimes times;
    while (times.shown < 0 || (untilStarted && times.started < 0)) {
        const bool more = process.waitForReadyRead(120000);
        err += process.readAllStandardError();
        if (times.shown < 0 && err.contains("main window shown"))
            times.shown = timer.nsecsElapsed() / 1e9;
        if (times.started < 0 && err.contains("main window started"))
            times.started = timer.nsecsElapsed() / 1e9;
        if (!more)
            break;
    }
    process.waitForFinished(120000);
    return times;
}

// Starts `program` and returns the seconds until it reports its window shown.
double timeToShown(const QString &program)
{
    return startTimes(program).shown;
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

void BM_StartWithFullFolder(benchmark::State &state)
{
    const int perCategory = int(state.range(0));
    std::vector<double> emptyShown, emptyStarted, fullShown, fullStarted, shownRatio, startedRatio;
    for (auto _ : state) {
        const StartTimes empty = startTimes(QStringLiteral(ZQ_APP_PATH), 0, true);
        const StartTimes full = startTimes(QStringLiteral(ZQ_APP_PATH), perCategory, true);
        if (empty.started <= 0 || full.started <= 0) {
            state.SkipWithError("the program did not report its start");
            return;
        }
        emptyShown.push_back(empty.shown);
        emptyStarted.push_back(empty.started);
        fullShown.push_back(full.shown);
        fullStarted.push_back(full.started);
        shownRatio.push_back(full.shown / empty.shown);
        startedRatio.push_back(full.started / empty.started);
        state.SetIterationTime(full.started);
    }
    state.counters["empty_paint_ms"] = 1000 * startupMedian(emptyShown);
    state.counters["empty_started_ms"] = 1000 * startupMedian(emptyStarted);
    state.counters["full_paint_ms"] = 1000 * startupMedian(fullShown);
    state.counters["full_started_ms"] = 1000 * startupMedian(fullStarted);
    state.counters["paint_ratio"] = startupMedian(shownRatio);
    state.counters["started_ratio"] = startupMedian(startedRatio);
}
BENCHMARK(BM_StartWithFullFolder)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
