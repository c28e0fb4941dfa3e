// The Parameter Edit mode against the simulated keyboard (0.25 ms latency each way):
// entering the mode (the page's tabs built as they are first shown) and choosing a tone,
// which receives the tone and makes the DSP tab and part 1 follow; and a later change of
// tone with the same propagation. Counters: keyboard_messages, the messages exchanged per
// iteration. Goal: under 300 ms each on an idle machine.
#include "app/startup.h"
#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "files/zqdatafilefactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midibackend.h"
#include "midi/midiclient.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/parametereditorwidget.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/detachabletabwidget.h"
#include "ui/iconprovider.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;

std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> benchLinksKeyboard()
{
    auto backend = std::dynamic_pointer_cast<kyv::vyro::midi::sim::SimBackend>(kyv::vyro::midi::MidiBackend::current());
    return backend ? backend->keyboard() : nullptr;
}

// The user areas a melody tone's choice receives hold the categories' defaults.
void benchLinksFillKeyboard(kyv::vyro::midi::sim::SimKeyboard &keyboard)
{
    for (PS::Category category : {PS::Melody, PS::Tone, PS::Dsp}) {
        QObject owner;
        auto *set = new kyv::ted::data::PsDataContainer(category, &owner);
        keyboard.setArea(category, PS::User, 0, kyv::ted::data::PsAllParameterHandler::psDataToBinary(set));
    }
    keyboard.setLatencyMicroseconds(250, 250);
}

qsizetype benchLinksMessages(const kyv::vyro::midi::sim::SimKeyboard &keyboard)
{
    return keyboard.transcript().size();
}

void BM_EnterModeAndChooseATone(benchmark::State &state)
{
    std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> keyboard = benchLinksKeyboard();
    if (!keyboard) {
        state.SkipWithError("the simulated keyboard is not installed");
        return;
    }
    benchLinksFillKeyboard(*keyboard);
    qsizetype messages = 0;
    for (auto _ : state) {
        keyboard->clearTranscript();
        auto root = std::make_unique<ParameterEditorRootWidget>();
        root->initialize();
        root->show();
        auto *tabs = root->findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
        auto *tone = root->findChild<ParameterEditorWidget *>(QStringLiteral("tabTone"));
        tabs->setCurrentWidget(tone);
        if (!tone->onSelectData(PS::Melody, PS::Preset, 3))
            state.SkipWithError("the tone was not taken");
        messages = benchLinksMessages(*keyboard);
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["keyboard_messages"] = double(messages);
}
BENCHMARK(BM_EnterModeAndChooseATone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ToneChangeWithItsLinks(benchmark::State &state)
{
    std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> keyboard = benchLinksKeyboard();
    if (!keyboard) {
        state.SkipWithError("the simulated keyboard is not installed");
        return;
    }
    benchLinksFillKeyboard(*keyboard);
    ParameterEditorRootWidget root;
    root.initialize();
    root.buildAllTabs();
    auto *tone = root.findChild<ParameterEditorWidget *>(QStringLiteral("tabTone"));
    int area = 0;
    qsizetype messages = 0;
    for (auto _ : state) {
        keyboard->clearTranscript();
        area = (area + 1) % 20;
        if (!tone->onSelectData(PS::Melody, PS::Preset, area))
            state.SkipWithError("the tone was not taken");
        messages = benchLinksMessages(*keyboard);
    }
    state.counters["keyboard_messages"] = double(messages);
}
BENCHMARK(BM_ToneChangeWithItsLinks)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZQ_MIDI_BACKEND", "sim");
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
    kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
    // Any message is an error of the run, printed.
    kyv::vyro::gui::MessageDialog::setPresenter([](const kyv::vyro::gui::MessageBoxRequest &box) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
        return box.buttons.isEmpty() ? QMessageBox::NoButton : box.buttons.first();
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
