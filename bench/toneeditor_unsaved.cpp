// A 200-step fader drag in a tone editor window of the largest category (the one with
// the most parameters, so the longest set file), with every step kept in the window's
// unsaved buffer; one step every 10 ms, as a two-second drag by hand, with the simulated
// keyboard receiving each step. Argument: the window's least interval between two
// writes of a set's temporary file (0 writes on every step). Counters: writes, the
// temporary-file writes of one drag, the one when the fader is let go included;
// shortest_write_gap_ms, the shortest time between two writes during the drag (goal: at
// least 200, that is at most one write per 200 ms); longest_stall_ms, the longest time the
// window's event loop could not run (probed every millisecond; goal: at most 50 ms);
// keys, the lines of the set file.
#include "benchdialogs.h"
#include "benchuserfolders.h"

#include "catalogue/psutility.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorwidgetbase.h"
#include "editor/simplefader.h"
#include "midi/sim/simbackend.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"
#include "toneeditor/shell/editorformbase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::Settings;

// One fader on the first parameter of the category that has a range to drag over.
class DragPage : public kyv::ted::gui::EditorWidgetBase
{
public:
    explicit DragPage(PS::Category category)
        : m_category(category)
    { }
    Category category() const override { return m_category; }
    void initialize() override
    {
        fader = new kyv::ted::gui::SimpleFader(this);
        setupParts(fader, PS::ParamId{m_category, parameter}, {}, 0);
    }

    uint parameter = 0;
    qint32 minimum = 0;
    kyv::ted::gui::SimpleFader *fader = nullptr;

private:
    PS::Category m_category;
};

PS::Category largestCategory(int *keys)
{
    const PS::Category candidates[] = {PS::Patch,   PS::Tone,      PS::Piano, PS::Melody,   PS::Drum,
                                       PS::Drawbar, PS::LayerTone, PS::Synth, PS::Sampling, PS::Split,
                                       PS::Inst,    PS::WaveParam, PS::Dsp,   PS::Spec};
    PS::Category largest = PS::Tone;
    *keys = 0;
    for (const PS::Category category : candidates) {
        const int count = int(kyv::ted::data::PsAllParameterHandler::makeAllKeyList(category).size());
        if (count > *keys) {
            *keys = count;
            largest = category;
        }
    }
    return largest;
}

uint draggableParameter(PS::Category category)
{
    for (uint id = 0; id < 256; ++id) {
        const PS::ParameterAttrib attribute = PsGetParameterAttrib(category, id);
        if (attribute.elementCount == 1 && attribute.blockCounts.isEmpty() &&
            attribute.maxValue - attribute.minValue >= 100)
            return id;
    }
    return 0;
}

void BM_FaderDragWithUnsavedBuffer(benchmark::State &state)
{
    QTemporaryDir folder;
    int keys = 0;
    const PS::Category category = largestCategory(&keys);
    const QString name = PS::PsUtility::categoryInfo(category).name;

    // The settings and files of one window: a one-set list and a full set file.
    Settings settings(QString(), false);
    Settings::s_current = &settings;
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::Directory)] = folder.path();
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::PresetList)] =
        folder.filePath("list.lst");
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::PresetNumber)] = 1;
    {
        QFile list(folder.filePath("list.lst"));
        list.open(QIODevice::WriteOnly);
        list.write("Dragged\n");
        QFile set(folder.filePath(PsDataContainer::baseNameToFileName(category, QStringLiteral("Dragged"))));
        set.open(QIODevice::WriteOnly | QIODevice::Text);
        QTextStream out(&set);
        const PsDataContainer defaults(category);
        for (const QString &key : kyv::ted::data::PsAllParameterHandler::makeAllKeyList(category))
            out << key << '\t' << defaults.defaultPsString(key) << '\n';
    }

    kyv::ted::gui::EditorFormBase window(category);
    auto *page = new DragPage(category);
    page->parameter = draggableParameter(category);
    page->minimum = PsGetParameterAttrib(category, page->parameter).minValue;
    window.setWidget(page);
    window.initialize();
    window.unlockPsData();
    window.setUnsavedWriteInterval(int(state.range(0)));
    window.show();

    const int steps = 200;
    double writes = 0;
    double longestStall = 0;
    qint64 shortestGap = -1;
    for (auto _ : state) {
        const int before = window.unsavedWriteCount();
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        qint64 lastProbe = 0;
        qint64 stall = 0;
        qint64 lastWrite = -1;
        bool dragging = true;
        const QMetaObject::Connection written =
            QObject::connect(&window, &kyv::ted::gui::EditorFormBase::unsavedFileWritten, [&] {
                const qint64 now = clock.elapsed();
                if (dragging && lastWrite >= 0)
                    shortestGap = shortestGap < 0 ? now - lastWrite : std::min(shortestGap, now - lastWrite);
                lastWrite = now;
            });
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            stall = std::max(stall, now - lastProbe);
            lastProbe = now;
        });
        int step = 0;
        QTimer drag;
        drag.setInterval(10);
        QObject::connect(&drag, &QTimer::timeout, [&] {
            if (step == steps) {
                drag.stop();
                probe.stop();
                dragging = false;
                // The drag ends where the user lets go and moves to the next row: what
                // is still waiting is written then.
                window.flushUnsavedBuffer();
                loop.quit();
                return;
            }
            // Up over a hundred values and back down.
            page->fader->setValue(quint64(page->minimum + (step < 100 ? step : 200 - step)));
            ++step;
        });
        probe.start();
        drag.start();
        loop.exec();
        QObject::disconnect(written);
        writes = window.unsavedWriteCount() - before;
        longestStall = std::max(longestStall, double(stall));
    }
    state.counters["writes"] = writes;
    state.counters["shortest_write_gap_ms"] = double(shortestGap);
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["keys"] = keys;
    state.SetLabel(name.toStdString());
    Settings::s_current = nullptr;
}

}  // namespace

BENCHMARK(BM_FaderDragWithUnsavedBuffer)
    ->Arg(0)
    ->Arg(200)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    answerBenchDialogs();
    kyv::vyro::midi::sim::SimBackend::installDefault();
    kyv::ted::comm::KeyboardCommunicatorTed::instance();
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
