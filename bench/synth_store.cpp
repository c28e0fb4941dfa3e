// One fader step on an oscillator of the synth page while all six oscillators are
// synchronized: the step is stored in the moved oscillator and copied to the five
// others, each a store, with one undo step for all. Reported per step and per store: the
// time and the heap allocations (malloc calls of the whole process, counted here). Without a
// keyboard, as in a disconnected program: no message is sent.
#include "benchpages.h"

#include "editor/editorpartsdial2.h"
#include "editor/partssynchronizer.h"
#include "editors/synth/syntheditorwidget.h"
#include "editors/synth/synthoscunitwidget.h"
#include "psdata/psdatacontainer.h"

#include <atomic>
#include <cstddef>

extern "C" void *__libc_malloc(std::size_t size);
extern "C" void *__libc_calloc(std::size_t count, std::size_t size);
extern "C" void *__libc_realloc(void *pointer, std::size_t size);

namespace {
std::atomic<long long> g_allocations{0};
}

// Every allocation of the process passes here (operator new included).
extern "C" void *malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void *calloc(std::size_t count, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *pointer, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::EditorPartsDial2;
using kyv::ted::gui::SynthEditorWidget;

void BM_SyncedOscillatorFaderStep(benchmark::State &state)
{
    PsDataContainer container(PS::Synth);
    SynthEditorWidget page;
    setUpPage(page, container);
    for (int oscillator = 0; oscillator < page.oscUnits().size(); ++oscillator)
        page.synchronizer()->setActive(QString::number(oscillator), true);
    auto *level = page.oscUnit(0)->findChild<EditorPartsDial2 *>(QStringLiteral("ampLevel"));
    if (!level) {
        state.SkipWithError("no amp level dial");
        return;
    }
    const int low = level->minimum() + 1;
    bool up = true;
    level->setValue(low);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        level->setValue(up ? low + 1 : low);
        up = !up;
    }
    const auto *partner = page.oscUnit(1)->findChild<EditorPartsDial2 *>(QStringLiteral("ampLevel"));
    if (!partner || partner->value() != level->value())
        state.SkipWithError("the oscillators are not synchronized");
    const double steps = double(state.iterations());
    const double allocations = double(g_allocations.load() - before);
    state.counters["allocations_per_step"] = allocations / steps;
    // One store per synchronized oscillator.
    const double stores = steps * double(page.oscUnits().size());
    state.counters["allocations_per_store"] = allocations / stores;
    state.counters["time_per_store"] =
        benchmark::Counter(stores, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SyncedOscillatorFaderStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char **argv)
{
    return runPageBenchmarks(argc, argv);
}
