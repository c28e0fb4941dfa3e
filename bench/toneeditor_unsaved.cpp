// A fader drag in a tone editor window of the largest category (the one with the most
// parameters, so the longest set file, among those that list as many sets as the rows
// asked for), with every step kept in the window's unsaved
// buffer; one step every 10 ms, as a drag by hand, with the simulated keyboard receiving
// each step. Arguments: the rows selected (all but the current one are linked sets that
// take every step too), the window's least interval between two writes of a set's
// temporary file (0 writes on every step) and the steps of the drag (200: a two-second
// drag over a hundred values and back; 20: a fifth of a second). Counters: writes, the
// temporary-file writes of one drag, those of the flush when the fader is let go
// included; shortest_write_gap_ms, the shortest time between two writes of one set during
// the drag (goal: at least the interval, that is one write per set and interval);
// longest_stall_ms, the longest time the window's event loop could not run during the
// drag (probed every millisecond; goal: at most 50 ms); drag_ms, the time from the first
// step to the last (the steps alone take steps x 10 ms); flush_ms, the flush when the
// fader is let go; keys, the lines of the set file.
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
#include <QHash>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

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

// The category with the most parameters among those whose lists hold at least `rows`
// sets.
PS::Category largestCategory(int *keys, int rows)
{
    const PS::Category candidates[] = {PS::Patch,   PS::Tone,      PS::Piano, PS::Melody,   PS::Drum,
                                       PS::Drawbar, PS::LayerTone, PS::Synth, PS::Sampling, PS::Split,
                                       PS::Inst,    PS::WaveParam, PS::Dsp,   PS::Spec};
    PS::Category largest = PS::Tone;
    *keys = 0;
    for (const PS::Category category : candidates) {
        if (Settings::rowLimit(category, Settings::PsDataType::PresetNumber) < uint(rows))
            continue;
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
    const int rows = int(state.range(0));
    const PS::Category category = largestCategory(&keys, rows);
    const QString name = PS::PsUtility::categoryInfo(category).name;
    const int steps = int(state.range(2));

    // The settings and files of one window: a list of `rows` sets, each a full set file.
    Settings settings(QString(), false);
    Settings::s_current = &settings;
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::Directory)] = folder.path();
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::PresetList)] =
        folder.filePath("list.lst");
    settings[Settings::generatePsDataKey(category, Settings::PsDataType::PresetNumber)] = rows;
    {
        QByteArray setBytes;
        QTextStream out(&setBytes);
        const PsDataContainer defaults(category);
        for (const QString &key : kyv::ted::data::PsAllParameterHandler::makeAllKeyList(category))
            out << key << '\t' << defaults.defaultPsString(key) << '\n';
        out.flush();
        QFile list(folder.filePath("list.lst"));
        list.open(QIODevice::WriteOnly);
        for (int row = 0; row < rows; ++row) {
            const QString setName = QStringLiteral("Dragged%1").arg(row);
            list.write(setName.toUtf8() + '\n');
            QFile set(folder.filePath(PsDataContainer::baseNameToFileName(category, setName)));
            set.open(QIODevice::WriteOnly);
            set.write(setBytes);
        }
    }

    kyv::ted::gui::EditorFormBase window(category);
    auto *page = new DragPage(category);
    page->parameter = draggableParameter(category);
    page->minimum = PsGetParameterAttrib(category, page->parameter).minValue;
    window.setWidget(page);
    window.initialize();
    window.unlockPsData();
    window.setUnsavedWriteInterval(int(state.range(1)));
    window.show();
    // Every row selected at once, the first current: the others are linked to it.
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("psTreeWidget"));
    if (rows > 1) {
        const QModelIndex first = tree->model()->index(0, 0);
        const QModelIndex last = tree->model()->index(rows - 1, tree->columnCount() - 1);
        tree->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
    }
    const qsizetype linked = window.linkedPsDataList().size();

    double writes = 0;
    double longestStall = 0;
    double longestDrag = 0;
    double longestFlush = 0;
    qint64 shortestGap = -1;
    for (auto _ : state) {
        const int before = window.unsavedWriteCount();
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        qint64 lastProbe = 0;
        qint64 stall = 0;
        QHash<QString, qint64> lastWrites;
        bool dragging = true;
        const QMetaObject::Connection written = QObject::connect(
            &window, &kyv::ted::gui::EditorFormBase::unsavedFileWritten, [&](const QString &set) {
                const qint64 now = clock.elapsed();
                const auto last = lastWrites.constFind(set);
                if (dragging && last != lastWrites.constEnd())
                    shortestGap = shortestGap < 0 ? now - *last : std::min(shortestGap, now - *last);
                lastWrites.insert(set, now);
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
                longestDrag = std::max(longestDrag, double(clock.elapsed()));
                // The drag ends where the user lets go and moves to the next row: what
                // is still waiting is written then.
                QElapsedTimer flush;
                flush.start();
                window.flushUnsavedBuffer();
                longestFlush = std::max(longestFlush, double(flush.elapsed()));
                loop.quit();
                return;
            }
            // Up over half the steps and back down.
            const int half = steps / 2;
            page->fader->setValue(quint64(page->minimum + (step < half ? step : steps - step)));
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
    state.counters["drag_ms"] = longestDrag;
    state.counters["flush_ms"] = longestFlush;
    state.counters["linked"] = double(linked);
    state.counters["keys"] = keys;
    state.SetLabel(name.toStdString());
    Settings::s_current = nullptr;
}

}  // namespace

BENCHMARK(BM_FaderDragWithUnsavedBuffer)
    ->ArgNames({"rows", "interval", "steps"})
    ->Args({1, 0, 200})
    ->Args({1, 200, 200})
    ->Args({50, 200, 20})
    ->Args({200, 200, 20})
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
