// Choosing data in the Parameter Edit mode against the simulated keyboard: a performance
// on the Performance tab, then a melody, a synth and a sampled tone on the Tone tab, each
// run from the event loop as a click would, with a small part of the window that asks to
// be painted again each time it is painted. Arguments: the keyboard's round trip in ms (0 or 20), and whether the
// keyboard answers at all (1) or never does (0). Counters: ms_per_choice (the mean time
// of one choice), longest_stall_ms (the longest time between two paints of that part: the
// window did not paint), chosen (choices that ended with the area selected).
// Goals: at 0 ms under 200 ms per choice; the stall under 50 ms in every case, the
// outcome unchanged.
#include "benchuserfolders.h"

#include "app/startup.h"
#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "files/zqdatafilefactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midibackend.h"
#include "midi/midiclient.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "paramedit/parametereditorpage.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/parametereditorwidget.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/iconprovider.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;
using kyv::vyro::midi::sim::SimKeyboard;

std::shared_ptr<SimKeyboard> selectionKeyboard()
{
    auto backend = std::dynamic_pointer_cast<kyv::vyro::midi::sim::SimBackend>(kyv::vyro::midi::MidiBackend::current());
    return backend ? backend->keyboard() : nullptr;
}

// Every edit area a choice receives holds its category's defaults.
void fillEditAreas(SimKeyboard &keyboard)
{
    keyboard.fillEditAreas([](PS::Category category) {
        if (category == PS::WaveData)
            return QByteArray();
        const kyv::ted::data::PsDataContainer empty(category);
        return kyv::ted::data::PsAllParameterHandler::psDataToBinary(&empty);
    });
}

// Paints itself again as soon as it was painted, and keeps the longest time between two
// paints.
class PaintProbe : public QWidget
{
public:
    explicit PaintProbe(QWidget *parent) : QWidget(parent) { setGeometry(0, 0, 4, 4); }
    void restart()
    {
        longest = 0;
        since.start();
        update();
    }
    double longest = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (since.isValid())
            longest = qMax(longest, double(since.nsecsElapsed()) / 1e6);
        since.restart();
        update();
    }

private:
    QElapsedTimer since;
};

struct Choice {
    const char *tab;
    PS::Category category;
    PS::MemType memType;
    int area;
};

void BM_ChooseData(benchmark::State &state)
{
    std::shared_ptr<SimKeyboard> keyboard = selectionKeyboard();
    if (!keyboard) {
        state.SkipWithError("the simulated keyboard is not installed");
        return;
    }
    const int roundTripMs = int(state.range(0));
    const bool answers = state.range(1) != 0;
    fillEditAreas(*keyboard);
    keyboard->clearFaults();
    keyboard->setLatencyMicroseconds(roundTripMs * 500, roundTripMs * 500);

    ParameterEditorRootWidget root;
    root.initialize();
    root.show();
    root.buildAllTabs();
    const auto tab = [&root](const char *name) { return root.findChild<ParameterEditorWidget *>(QLatin1String(name)); };
    // The performance switch's own pauses stay as the keyboard needs them.
    const std::vector<Choice> choices = {
        {"tabPatch", PS::Patch, PS::Preset, 5},
        {"tabTone", PS::Melody, PS::Preset, 3},
        {"tabTone", PS::Synth, PS::Preset, 2},
        {"tabTone", PS::Sampling, PS::Store, 0},
    };
    if (!answers) {
        kyv::vyro::midi::sim::SimFault silent;
        silent.kind = kyv::vyro::midi::sim::SimFault::NoAnswer;
        silent.count = -1;
        keyboard->injectFault(silent);
    }

    double longest = 0;
    double total = 0;
    int chosen = 0;
    int runs = 0;
    PaintProbe probe(&root);
    probe.show();
    for (auto _ : state) {
        QEventLoop loop;
        std::function<void(size_t)> run = [&](size_t i) {
            if (i == choices.size()) {
                loop.quit();
                return;
            }
            const Choice &c = choices[i];
            QElapsedTimer one;
            one.start();
            if (tab(c.tab)->onSelectData(c.category, c.memType, c.area))
                ++chosen;
            total += double(one.nsecsElapsed()) / 1e6;
            longest = qMax(longest, probe.longest);
            probe.restart();
            ++runs;
            QTimer::singleShot(20, &loop, [&, i] { run(i + 1); });
        };
        probe.restart();
        QTimer::singleShot(20, &loop, [&] { run(0); });
        loop.exec();
        longest = qMax(longest, probe.longest);
    }
    keyboard->clearFaults();
    keyboard->setLatencyMicroseconds(0, 0);
    state.counters["ms_per_choice"] = runs ? total / runs : 0;
    state.counters["longest_stall_ms"] = longest;
    state.counters["chosen"] = chosen;
}
BENCHMARK(BM_ChooseData)
    ->Args({0, 1})
    ->Args({20, 1})
    ->Args({0, 0})
    ->ArgNames({"round_trip_ms", "answers"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4"));
    kyv::vyro::midi::MidiBackendSelector::install();
    kyv::vyro::file::registerDataFileFactory();
    kyv::vyro::etc::IconProvider::install();
    const QString reason = kyv::app::midiUnavailableReason(*kyv::vyro::midi::MidiClient::getRef());
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    kyv::vyro::gui::MessageDialog::initialize();
    // Messages are counted, not shown: a failure's message is part of the outcome.
    kyv::vyro::gui::MessageDialog::setPresenter([](const kyv::vyro::gui::MessageBoxRequest &box) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
        return box.buttons.isEmpty() ? QMessageBox::NoButton : box.buttons.first();
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
