// Whole-set conversions of the parameter-set data model: packing a container into its
// binary body, assigning a body to a container, and writing one Piano set as C source.
#include "psdata/bitplacecsvhandler.h"
#include "psdata/csourcegenerator.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// A body of random values that fit their fields.
QByteArray randomBody(PS::Category category)
{
    // A fixed seed of 852 gives the same body for a category on every run, so the packing and
    // assigning benchmarks work on the same data.
    QRandomGenerator random(852);
    QHash<QString, uint> table;
    for (const auto &line : BitPlaceCsvHandler::lines(category)) {
        // The field's width in bits comes from its first and last bit. For example, bits 3 to 9
        // give 7 bits and a mask of 127.
        const uint width = line.last - line.first + 1;
        // A width of 32 or more takes the whole word, because shifting 1u by 32 is undefined. The
        // values are only masked to the field's width, not held to the parameter's range.
        table.insert(line.key, random.generate() & (width >= 32 ? ~0u : (1u << width) - 1));
    }
    return BitPlaceCsvHandler::psTableToBinary(category, table, PsAllParameterHandler::getDefaultAlignment(category));
}

void BM_PsDataToBinary(benchmark::State &state)
{
    const auto category = PS::Category(state.range(0));
    PsDataContainer container(category);
    container.unlock();
    // The body is assigned once, before the timed loop, so the loop times only the packing.
    PsAllParameterHandler::assignBinaryToPsData(&container, randomBody(category));
    for (auto _ : state)
        benchmark::DoNotOptimize(PsAllParameterHandler::psDataToBinary(&container));
    state.SetLabel(PS::PsUtility::categoryInfo(category).name.toStdString());
}

void BM_AssignBinaryToPsData(benchmark::State &state)
{
    const auto category = PS::Category(state.range(0));
    const QByteArray body = randomBody(category);
    PsDataContainer container(category);
    container.unlock();
    for (auto _ : state) {
        // Each iteration assigns the same body to the same container.
        PsAllParameterHandler::assignBinaryToPsData(&container, body);
        benchmark::DoNotOptimize(container.data().size());
    }
    state.SetLabel(PS::PsUtility::categoryInfo(category).name.toStdString());
}

void BM_CSourcePiano(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Grand.piano"));
    PsDataContainer piano(PS::Piano);
    piano.unlock();
    // Seed 4, and bounded(128) gives each key a value from 0 to 127.
    QRandomGenerator random(4);
    const QStringList keys = PsAllParameterHandler::makeAllKeyList(PS::Piano);
    for (const QString &key : keys)
        piano.setData(QString::number(random.bounded(128)), piano.extractPsIdFromKey(key), {}, 0, false);
    // The set is saved once. Each iteration then writes C source from this file into a new
    // in-memory buffer, not to disk.
    piano.save(file);
    for (auto _ : state) {
        QBuffer buffer;
        CSourceGenerator::generateOne(PS::Piano, PS::Preset, file, &buffer, true);
        benchmark::DoNotOptimize(buffer.data().size());
    }
}

}  // namespace

// Arg passes the category's enum value as range(0), which the benchmark casts back to
// PS::Category.
BENCHMARK(BM_PsDataToBinary)->Arg(PS::Drum)->Arg(PS::Patch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssignBinaryToPsData)->Arg(PS::Drum)->Arg(PS::Patch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CSourcePiano)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
