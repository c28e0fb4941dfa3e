// The parameter list and the C source of 10, 50 and 100 piano sets, every value of each
// set written out (the piano template is the largest: over a thousand body lines). Time
// per run (goal: under 1 s for 100 sets, and linear in the number of sets: the time per
// set, time_per_set in seconds, stays flat as the sets grow); peak_rss_growth_mb, how far the
// process's peak resident memory rose during a run (the output is written to a file, so
// this is the generator's own working memory); output_mb, the size written.
#include "psdata/csourcegenerator.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/tools/parameterlistgenerator.h"

#include "benchmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::CSourceGenerator;
using kyv::ted::data::ParameterListGenerator;

constexpr int kMostSets = 100;

struct PianoSets {
    QTemporaryDir root;
    QStringList paths;

    PianoSets()
    {
        kyv::ted::data::PsDataContainer container(PS::Piano);
        QByteArray body;
        for (const auto &entry : kyv::ted::data::PsAllParameterHandler::allKeyEntries(PS::Piano))
            body += entry.key.toUtf8() + '\t' + container.defaultPsString(entry.key).toUtf8() + '\n';
        for (int i = 0; i < kMostSets; ++i) {
            QFile set(
                QDir(root.path()).filePath(QStringLiteral("Piano %1.piano").arg(i, 3, 10, QLatin1Char('0'))));
            set.open(QIODevice::WriteOnly);
            set.write(body);
            paths.append(set.fileName());
        }
    }
    QString out(const char *name) const { return QDir(root.path()).filePath(QLatin1String(name)); }
};

PianoSets &sets()
{
    static PianoSets in;
    return in;
}

template<typename Generate> void runGenerator(benchmark::State &state, const char *outName, Generate generate)
{
    PianoSets &in = sets();
    const QStringList paths = in.paths.mid(0, int(state.range(0)));
    qint64 growthKb = 0;
    qint64 written = 0;
    for (auto _ : state) {
        const bool reset = resetPeakRss();
        const qint64 before = procStatusKb("VmRSS");
        QFile file(in.out(outName));
        generate(paths, &file);
        written = file.size();
        if (!reset || written <= 0) {
            state.SkipWithError("nothing written or peak memory cannot be measured");
            break;
        }
        growthKb = std::max(growthKb, procStatusKb("VmHWM") - before);
    }
    state.counters["sets"] = double(paths.size());
    // Seconds of real time per set.
    state.counters["time_per_set"] =
        benchmark::Counter(double(paths.size()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_growth_mb"] = double(growthKb) / 1024.0;
    state.counters["output_mb"] = double(written) / 1e6;
}

void BM_ParameterListPiano(benchmark::State &state)
{
    runGenerator(state, "ParameterList_piano_preset.csv", [](const QStringList &paths, QFile *file) {
        ParameterListGenerator::generate(PS::Piano, PS::Preset, paths, file);
    });
}

void BM_CSourcePiano(benchmark::State &state)
{
    runGenerator(state, "ps_preset_piano.c", [](const QStringList &paths, QFile *file) {
        CSourceGenerator::generate(PS::Piano, PS::Preset, paths, file, true);
    });
}

}  // namespace

BENCHMARK(BM_ParameterListPiano)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CSourcePiano)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
