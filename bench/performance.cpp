// The performance page: building it with its item lists (four zones, each with a
// 2000-entry tone list) and loading a performance into it, as the parameter editor does
// when it opens. Goal: under 150 ms together on an idle machine. Without a keyboard, so
// zone 1's DSP line query fails at once as it does in a disconnected program.
#include "benchpages.h"

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "editors/performance/patcheditorwidget.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QHash>
#include <QRandomGenerator>

#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::BitPlaceCsvHandler;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::PatchEditorWidget;

// A performance body of random values inside their parameters' ranges.
QByteArray performanceBody()
{
    QRandomGenerator random(852);
    QHash<QString, uint> table;
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(PS::Patch);
    for (const auto &line : BitPlaceCsvHandler::lines(PS::Patch)) {
        const uint width = line.last - line.first + 1;
        uint value = random.generate() & (width >= 32 ? ~0u : (1u << width) - 1);
        const QStringList fields = line.key.split(QLatin1Char('|'));
        const uint id = fields.size() == 3 ? PS::PsUtility::stringToId(PS::Patch, fields.at(1)) : ~0u;
        if (int(id) >= 0 && int(id) < info.attribEntries) {
            const PS::ParameterAttrib &attrib = info.attribTable[id];
            if (attrib.maxValue > attrib.minValue)
                value = uint(attrib.minValue) + value % uint(attrib.maxValue - attrib.minValue + 1);
        }
        // Tone numbers stay inside the tone list.
        if (id == kyv::PsId::Patch::SgPartToneNum.id)
            value %= 2000;
        table.insert(line.key, value);
    }
    return BitPlaceCsvHandler::psTableToBinary(PS::Patch, table, PsAllParameterHandler::getDefaultAlignment(PS::Patch));
}

void BM_BuildPerformancePage(benchmark::State &state)
{
    for (auto _ : state) {
        kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
        PsDataContainer container(PS::Patch);
        auto page = std::make_unique<PatchEditorWidget>();
        setUpPage(*page, container);
        benchmark::DoNotOptimize(page.get());
    }
}
BENCHMARK(BM_BuildPerformancePage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadPerformance(benchmark::State &state)
{
    const QByteArray body = performanceBody();
    PsDataContainer container(PS::Patch);
    PatchEditorWidget page;
    setUpPage(page, container);
    for (auto _ : state) {
        PsAllParameterHandler::assignBinaryToPsData(&container, body);
        page.reload();
    }
}
BENCHMARK(BM_LoadPerformance)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildAndLoadPerformancePage(benchmark::State &state)
{
    const QByteArray body = performanceBody();
    for (auto _ : state) {
        kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
        PsDataContainer container(PS::Patch);
        auto page = std::make_unique<PatchEditorWidget>();
        setUpPage(*page, container);
        PsAllParameterHandler::assignBinaryToPsData(&container, body);
        page->reload();
        benchmark::DoNotOptimize(page.get());
    }
}
BENCHMARK(BM_BuildAndLoadPerformancePage)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv);
}
