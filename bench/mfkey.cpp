// The MF-Key tab of the performance page: building it (25 key units, each refreshing its
// three setting lists, the tone list of 643 entries where a key plays a tone) and
// showing a loaded performance in it again. Goal for the build: under 100 ms on an idle
// machine. Without a keyboard, as a disconnected program runs; the container is locked
// while the tab is built, as a new container is until its page is bound.
#include "benchdialogs.h"
#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "editors/performance/patchmultifunctionkeybasewidget.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::PatchMultiFunctionKeyBaseWidget;

// Every key plays a tone of the second zone: the longest lists each key can have.
void fillWithToneKeys(PsDataContainer &container)
{
    container.unlock();
    for (unsigned short key = 0; key < PatchMultiFunctionKeyBaseWidget::KeyCount; ++key) {
        container.setData(QStringLiteral("Tone"), kyv::PsId::Patch::EtcMultifunckeyKeysettingTarget.id, {key}, 0, false);
        container.setData(QStringLiteral("2"), kyv::PsId::Patch::EtcMultifunckeyKeysettingIndex1.id, {key}, 0, false);
        container.setData(QStringLiteral("P:208"), kyv::PsId::Patch::EtcMultifunckeyKeysettingIndex2.id, {key}, 0, false);
        container.setData(QStringLiteral("2"), kyv::PsId::Patch::EtcMultifunckeyKeysettingIndex3.id, {key}, 0, false);
    }
    container.lock();
}

std::unique_ptr<PatchMultiFunctionKeyBaseWidget> buildTab(PsDataContainer &container)
{
    auto tab = std::make_unique<PatchMultiFunctionKeyBaseWidget>();
    tab->setPsData(&container);
    tab->reloadListItems();
    tab->initialize();
    tab->reload();
    return tab;
}

void BM_BuildMfKeyTab(benchmark::State &state)
{
    const bool tones = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
        auto container = std::make_unique<PsDataContainer>(PS::Patch);
        if (tones) {
            // The lists convert through the delegates the tab installs.
            buildTab(*container);
            fillWithToneKeys(*container);
        }
        state.ResumeTiming();
        auto tab = buildTab(*container);
        benchmark::DoNotOptimize(tab.get());
        state.PauseTiming();
        tab.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildMfKeyTab)->ArgName("toneKeys")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReloadMfKeyTab(benchmark::State &state)
{
    PsDataContainer container(PS::Patch);
    auto tab = buildTab(container);
    fillWithToneKeys(container);
    for (auto _ : state)
        tab->reload();
}
BENCHMARK(BM_ReloadMfKeyTab)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    answerBenchDialogs();
    // A keyboard of the second firmware range: every key has its third setting.
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard =
        kyv::vyro::data::KeyboardInfo::fromNameAndRevision(QStringLiteral("ZQ-M4"), 26242);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
