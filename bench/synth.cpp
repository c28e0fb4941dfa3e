// The synth page: building it with all its units (six oscillator windows with their
// envelope windows, two LFO units, the total filter envelope and eight virtual
// controllers, each with its 326-entry destination menu) and its display lists, as the
// parameter editor does when it opens. Goal: under 150 ms on an idle machine. Without a
// keyboard, as in a disconnected program.
#include "benchpages.h"

#include "catalogue/psutility.h"
#include "editors/synth/syntheditorwidget.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SynthEditorWidget;

void BM_BuildSynthPage(benchmark::State &state)
{
    for (auto _ : state) {
        // Each build installs its lists afresh, as the first page of a session does.
        kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
        auto container = std::make_unique<PsDataContainer>(PS::Synth);
        auto page = std::make_unique<SynthEditorWidget>();
        setUpPage(*page, *container);
        benchmark::DoNotOptimize(page.get());
        // Tearing the page down is not part of opening it.
        state.PauseTiming();
        page.reset();
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildSynthPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// A reload of everything the page shows, as after a tone is loaded into it.
void BM_ReloadSynthPage(benchmark::State &state)
{
    PsDataContainer container(PS::Synth);
    SynthEditorWidget page;
    setUpPage(page, container);
    for (auto _ : state)
        page.reload();
}
BENCHMARK(BM_ReloadSynthPage)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv);
}
