// On a real X display (run it under `xvfb-run -a`, with a window manager for figures that
// match a desktop): how long the stand-alone tone editor's Tone window leaves the window
// manager's ping unanswered (the probe of benchping.h) while it transfers a set with the
// simulated keyboard or writes an output. The window is the program's own (its Tone
// page, opened as the program opens it) on a list of five sets, the first one current;
// the set question and the outcome box are shown as the program shows them and answered
// (Preset 0, OK) 50 ms after they open, the folder question is answered at once with a
// temporary folder. Each case runs one action from its menu to its outcome:
// - BM_Action/<action>/<latency ms>: the keyboard answering each message that many
//   milliseconds late (the program's ZQ_SIM_LATENCY_MS); action 6 leaves the window idle
//   for 1.5 s, the floor of the machine the figures were taken on.
// Counters: longest_unanswered_ms (goal: under 50 ms), ms (the action to its outcome),
// messages (keyboard messages the computer sent), told (outcomes told: 1 expected).
#include "benchdialogs.h"
#include "benchping.h"
#include "benchuserfolders.h"

#include "midi/alsa/midibackendselector.h"
#include "midi/midibackend.h"
#include "midi/midiclient.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "comm/keyboardcommunicator.h"
#include "files/zqdatafilefactory.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"
#include "toneeditor/app/toneeditorstartup.h"
#include "toneeditor/shell/editorformbase.h"
#include "toneeditor/shell/editorquestions.h"
#include "toneeditor/shell/psselectiondialog.h"
#include "ui/messagedialog.h"
#include "ui/modaldialogrunner.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::Settings;
using kyv::ted::gui::EditorFormBase;
using kyv::ted::gui::EditorFormOutcomeBox;
using kyv::vyro::gui::ModalDialogRunner;

QTemporaryDir *g_work = nullptr;  // the sets, the list and the outputs

const char *const kTonePingActions[] = {
    "Receive All Parameters", "Send All Parameters", "Receive All Parameters (by Bulk Dump)",
    "Send All Parameters (by Bulk Dump)", "Output C Source", "Output ParameterList CSV File",
    nullptr,  // the window left alone for 1.5 s: the machine's own floor
};

std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> tonePingKeyboard()
{
    auto backend = std::dynamic_pointer_cast<kyv::vyro::midi::sim::SimBackend>(
        kyv::vyro::midi::MidiBackend::current());
    return backend ? backend->keyboard() : nullptr;
}

// The window's own event loop, left alone.
void tonePingIdle(int ms)
{
    QEventLoop idle;
    QTimer::singleShot(ms, &idle, &QEventLoop::quit);
    idle.exec();
}

QVariant &tonePingSetting(Settings::PsDataType::E kind)
{
    return (*Settings::s_current)[Settings::generatePsDataKey(PS::Tone, kind)];
}

// Five sets holding every value of the category (its defaults), listed in the Preset
// list; the C source and the parameter list go to the work folder.
void tonePingWriteSets()
{
    const QString folder = g_work->filePath(QStringLiteral("Tone"));
    QDir().mkpath(folder);
    QByteArray set;
    const PsDataContainer defaults(PS::Tone);
    for (const auto &entry : PsAllParameterHandler::allKeyEntries(PS::Tone))
        set += entry.key.toUtf8() + '\t' + defaults.getData(entry.key).toUtf8() + '\n';
    QByteArray list;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("Set%1").arg(i);
        QFile file(folder + QLatin1Char('/') + PsDataContainer::baseNameToFileName(PS::Tone, name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(set);
        list += name.toUtf8() + '\n';
    }
    QFile listFile(g_work->filePath(QStringLiteral("tone.lst")));
    if (listFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        listFile.write(list);
    tonePingSetting(Settings::PsDataType::Directory) = folder;
    tonePingSetting(Settings::PsDataType::PresetList) = listFile.fileName();
    tonePingSetting(Settings::PsDataType::PresetNumber) = 5;
    tonePingSetting(Settings::PsDataType::GenerateSource) = true;
    (*Settings::s_current)[QStringLiteral("SourceOutputPath")] = g_work->filePath(QStringLiteral("source"));
}

void BM_Action(benchmark::State &state)
{
    const char *action = kTonePingActions[state.range(0)];
    const int latency = int(state.range(1));
    state.SetLabel(action ? action : "(idle 1.5 s)");
    std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> keyboard = tonePingKeyboard();
    if (!keyboard) {
        state.SkipWithError("no simulated keyboard");
        return;
    }
    tonePingWriteSets();
    int told = 0;
    EditorFormBase::setSelectionRunner([](kyv::ted::gui::PsSelectionDialog *dialog) {
        QTimer::singleShot(50, dialog, [dialog] {
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();  // Preset 0
        });
        return dialog->exec();
    });
    ModalDialogRunner::setRunnerFor<EditorFormOutcomeBox>([&told](EditorFormOutcomeBox &box) {
        ++told;
        QTimer::singleShot(50, &box, [&box] { box.done(QMessageBox::Ok); });
        return box.exec();
    });
    EditorFormBase::setFolderDialog(
        [](QWidget *, const QString &, const QString &) { return g_work->filePath(QStringLiteral("csv")); });
    QDir().mkpath(g_work->filePath(QStringLiteral("csv")));

    kyv::toneeditor::WindowHost host;
    EditorFormBase *window = host.open(PS::Tone);
    if (!window) {
        state.SkipWithError("the Tone window did not open");
        return;
    }
    benchping::settle(500);
    auto probe = std::make_unique<benchping::PingProbe>(xcb_window_t(window->winId()));
    QAction *trigger = action ? window->findChild<QAction *>(QString::fromLatin1(action)) : nullptr;
    if (!probe->isConnected() || (action && !trigger)) {
        state.SkipWithError("the probe has no display, or the menu has no such action");
        delete window;
        return;
    }
    keyboard->setLatency(latency);
    double longest = 0, ms = 0;
    qsizetype messages = 0;
    for (auto _ : state) {
        keyboard->clearTranscript();
        QElapsedTimer clock;
        longest = std::max(longest, benchping::pinged(*probe, [&] {
            clock.start();
            if (trigger)
                trigger->trigger();
            else
                tonePingIdle(1500);
            ms = std::max(ms, clock.nsecsElapsed() / 1e6);
        }));
        messages = 0;
        for (const auto &entry : keyboard->transcript())
            messages += entry.direction == kyv::vyro::midi::sim::SimTranscriptEntry::ToKeyboard ? 1 : 0;
    }
    keyboard->setLatency(0);
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["ms"] = ms;
    state.counters["messages"] = double(messages);
    state.counters["told"] = told / double(state.iterations());
    probe.reset();
    delete window;
    EditorFormBase::setSelectionRunner({});
    ModalDialogRunner::setRunnerFor<EditorFormOutcomeBox>({});
    EditorFormBase::setFolderDialog({});
}
BENCHMARK(BM_Action)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 20}})
    ->ArgNames({"action", "latency_ms"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY")) {
        std::fprintf(stderr, "bench_toneeditor_ping needs an X display: run it under xvfb-run -a\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QTemporaryDir home;
    useFreshUserFolders(home);
    QTemporaryDir work;
    g_work = &work;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4ToneEditor"));
    QString error;
    if (!kyv::toneeditor::useSettings(work.filePath(QStringLiteral("ToneEditor.ini")),
                                      work.filePath(QStringLiteral("data")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // As the program starts.
    kyv::vyro::midi::MidiBackendSelector::install();
    if (const auto backend = kyv::vyro::midi::MidiClient::getRef(); !backend || !backend->initialize()) {
        std::fprintf(stderr, "no MIDI system\n");
        return 1;
    }
    kyv::vyro::file::registerDataFileFactory();
    kyv::vyro::gui::MessageDialog::initialize();
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    kyv::vyro::comm::KeyboardCommunicator::instance();
    answerBenchDialogs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
