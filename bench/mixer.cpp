// The mixer page: building it with its item lists (sixteen part strips, each with the
// 674-entry tone list of the keyboard's tone numbers, the external-input and master
// strips and the effect unit), and showing a performance in it, as the parameter editor
// does when it opens. Goal: building under 150 ms on an idle machine. Without a
// keyboard, so part 1's DSP line query fails at once as it does in a disconnected program.
#include "benchpages.h"

#include "catalogue/psids.h"
#include "editors/mixer/mixereditorwidget.h"
#include "editors/performance/patchitemlists.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsItemStringTable;
using kyv::ted::gui::MixerEditorWidget;
using kyv::ted::gui::PatchItemLists;

// The lists as the parameter editor's performance page leaves them: the tone list holds
// the keyboard's tone numbers.
void installPerformanceLists()
{
    PsItemStringTable::s_instance = PsItemStringTable();
    PatchItemLists::install(PsItemStringTable::s_instance);
    PatchItemLists::installCatalogueToneNumbers(PsItemStringTable::s_instance);
}

void BM_BuildMixerPage(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        installPerformanceLists();
        state.ResumeTiming();
        PsDataContainer container(PS::Patch);
        auto page = std::make_unique<MixerEditorWidget>();
        setUpPage(*page, container);
        benchmark::DoNotOptimize(page.get());
    }
}
BENCHMARK(BM_BuildMixerPage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReloadMixerPage(benchmark::State &state)
{
    installPerformanceLists();
    PsDataContainer container(PS::Patch);
    MixerEditorWidget page;
    setUpPage(page, container);
    unsigned int tone = 0;
    for (auto _ : state) {
        // A different performance each round: every strip shows another tone.
        tone = (tone + 37) % 400;
        for (unsigned short part = 0; part < 16; ++part)
            container.setData(tone + part, kyv::PsId::Patch::SgPartToneNum.id, {part}, 0, false);
        page.reload();
    }
}
BENCHMARK(BM_ReloadMixerPage)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv);
}
