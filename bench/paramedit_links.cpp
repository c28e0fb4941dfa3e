// The Parameter Edit mode against the simulated keyboard (0.25 ms latency each way):
// entering the mode (the page's tabs built as they are first shown) and choosing a tone,
// which receives the tone and makes the DSP tab and part 1 follow; and a later change of
// tone with the same propagation. Counters: keyboard_messages, the messages exchanged per
// iteration. Goal: under 300 ms each on an idle machine. BM_MusicianSession runs the
// steps a musician takes (enter the mode, open the Tone tab, choose a tone, turn a dial,
// go to the Performance tab and back, save the tone to a file, load it back, store it
// into a Store area) one after another from the event loop with a 10 ms timer probe; the
// file and area choices are answered as the musician would. longest_gap_ms is the
// longest time the window could not answer (goal: under 200 ms), step_<n>_ms the time
// of each step.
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
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/parametereditorwidget.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/detachabletabwidget.h"
#include "ui/iconprovider.h"
#include "ui/messagedialog.h"
#include "ui/modaldialogrunner.h"
#include "ui/savefilenamegetter.h"
#include "ui/waitingnotifierwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QEventLoop>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>

#include "editor/editorpartsdial2.h"
#include "paramedit/melodyeditorwidgetforpublish.h"
#include "paramedit/parametereditorpage.h"

#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;

// Returns null when the installed backend is not a SimBackend, for example when real MIDI was
// chosen; each benchmark then skips.
std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> benchLinksKeyboard()
{
    auto backend = std::dynamic_pointer_cast<kyv::vyro::midi::sim::SimBackend>(kyv::vyro::midi::MidiBackend::current());
    return backend ? backend->keyboard() : nullptr;
}

// The user areas a melody tone's choice receives hold the categories' defaults.
void benchLinksFillKeyboard(kyv::vyro::midi::sim::SimKeyboard &keyboard)
{
    // For each category, a container holding default values is turned into binary and stored in
    // user area 0; owner is the container's parent and deletes it at the end of each pass.
    for (PS::Category category : {PS::Melody, PS::Tone, PS::Dsp}) {
        QObject owner;
        auto *set = new kyv::ted::data::PsDataContainer(category, &owner);
        keyboard.setArea(category, PS::User, 0, kyv::ted::data::PsAllParameterHandler::psDataToBinary(set));
    }
    // Adds 250 µs of delay to each direction of every message.
    keyboard.setLatencyMicroseconds(250, 250);
}

// Callers clear the transcript at the start of each iteration, so this count covers one iteration
// only.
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
    // Each iteration builds a new root widget and shows the Tone tab, so the tab's construction is
    // timed too; the counter keeps the message count of the last iteration.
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
        // The root is destroyed with the timer paused, so teardown is not counted.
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
    // Every tab is built before timing starts, so the loop times only the tone change and the
    // changes that follow from it.
    root.buildAllTabs();
    auto *tone = root.findChild<ParameterEditorWidget *>(QStringLiteral("tabTone"));
    int area = 0;
    qsizetype messages = 0;
    for (auto _ : state) {
        keyboard->clearTranscript();
        // Areas go 1, 2, … 19, 0, so each choice differs from the one before; with 10 iterations
        // they are 1 to 10.
        area = (area + 1) % 20;
        if (!tone->onSelectData(PS::Melody, PS::Preset, area))
            state.SkipWithError("the tone was not taken");
        messages = benchLinksMessages(*keyboard);
    }
    state.counters["keyboard_messages"] = double(messages);
}
BENCHMARK(BM_ToneChangeWithItsLinks)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MusicianSession(benchmark::State &state)
{
    std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> keyboard = benchLinksKeyboard();
    if (!keyboard) {
        state.SkipWithError("the simulated keyboard is not installed");
        return;
    }
    benchLinksFillKeyboard(*keyboard);
    // longest covers the whole run; stepMs holds the step times of the last iteration, which is
    // the only one because of Iterations(1).
    double longest = 0;
    std::vector<double> stepMs;
    // The musician's answers to the file dialogs and the Store area chooser.
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("session.ZTN"));
    // The save dialog is replaced: it picks the first filter, e.g. "A (*.a);;B (*.b)" gives "A
    // (*.a)", and always returns path.
    kyv::vyro::etc::SaveFileNameGetter::setDialog(
        [&](QWidget *, const QString &, const QString &, const QString &filter, QString *selected,
            QFileDialog::Options) {
            if (selected)
                *selected = filter.section(QStringLiteral(";;"), 0, 0);
            return path;
        });
    // The open dialog returns the same path, so the load step reads the file the save step wrote.
    ParameterEditorWidget::setOpenDialog([&](QWidget *, const QString &, const QString &, const QString &) {
        return path;
    });
    // The Store chooser is answered with Store, Melody, area 3, and returns 1 as an accepted
    // dialog would.
    kyv::vyro::gui::ModalDialogRunner::setRunnerFor<kyv::ped::gui::EditDataSelector>(
        [](kyv::ped::gui::EditDataSelector &dialog) {
        *dialog.m_data = kyv::ped::gui::EditDataSelector::Data{int(PS::Store), int(PS::Melody), 3, QString(), QString()};
        return 1;
    });
    for (auto _ : state) {
        auto root = std::make_unique<ParameterEditorRootWidget>();
        root->initialize();
        auto *tabs = root->findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
        auto *tone = root->findChild<ParameterEditorWidget *>(QStringLiteral("tabTone"));
        auto *patch = root->findChild<ParameterEditorWidget *>(QStringLiteral("tabPatch"));
        // The steps run in this order; the save must come before the load so that path exists.
        const std::vector<std::function<void()>> steps = {
            [&] { root->show(); },
            [&] { tabs->setCurrentWidget(tone); },
            [&] { tone->onSelectData(PS::Melody, PS::Preset, 3); },
            [&] {
                // Finds the attack dial in the first editor of the Tone page; if that editor is
                // not a melody editor, the step does nothing.
                auto *page = qobject_cast<kyv::ped::gui::ParameterEditorPage *>(tone->pages()->currentWidget());
                auto *melody = page ? qobject_cast<kyv::ted::gui::MelodyEditorWidgetForPublish *>(
                                          page->m_editorWidgets.value(0))
                                    : nullptr;
                if (melody)
                    melody->findChild<kyv::ted::gui::EditorPartsDial2 *>(QStringLiteral("atkTime"))->setValue(70);
            },
            [&] { tabs->setCurrentWidget(patch); },
            [&] { tabs->setCurrentWidget(tone); },
            [&] { tone->findChild<QToolButton *>(QStringLiteral("saveToFile"))->click(); },
            [&] { tone->findChild<QToolButton *>(QStringLiteral("loadFromFile"))->click(); },
            [&] { tone->findChild<QToolButton *>(QStringLiteral("saveToMemory"))->click(); },
        };
        stepMs.assign(steps.size(), 0);
        QElapsedTimer since;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        // The probe should fire every 10 ms; any step that blocks the event loop delays it, so a
        // step blocking 180 ms shows up as a gap of about 180 ms.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = qMax(longest, double(since.nsecsElapsed()) / 1e6);
            since.restart();
        });
        QEventLoop loop;
        // Runs step i on the event loop, times it, and schedules step i+1 30 ms later so the probe
        // can fire between steps; after the last step it quits the loop.
        std::function<void(size_t)> run = [&](size_t i) {
            if (i == steps.size()) {
                loop.quit();
                return;
            }
            QElapsedTimer step;
            step.start();
            steps[i]();
            stepMs[i] = double(step.nsecsElapsed()) / 1e6;
            // i is captured by value because this call to run returns before the timer fires.
            QTimer::singleShot(30, &loop, [&, i] { run(i + 1); });
        };
        // The first gap is measured from here, just before the probe starts.
        since.start();
        probe.start(10);
        QTimer::singleShot(30, &loop, [&] { run(0); });
        loop.exec();
        probe.stop();
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    // The dialog hooks are reset to empty so nothing after this benchmark gets the canned answers.
    kyv::vyro::etc::SaveFileNameGetter::setDialog({});
    ParameterEditorWidget::setOpenDialog({});
    kyv::vyro::gui::ModalDialogRunner::setRunnerFor<kyv::ped::gui::EditDataSelector>({});
    // Checks that the save step really wrote the file.
    if (!QFileInfo::exists(path))
        state.SkipWithError("the tone was not saved");
    state.counters["longest_gap_ms"] = longest;
    for (size_t i = 0; i < stepMs.size(); ++i)
        state.counters["step_" + std::to_string(i) + "_ms"] = stepMs[i];
}
BENCHMARK(BM_MusicianSession)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    // The temporary home lives as long as main, so the fresh user folders last for the whole run.
    QTemporaryDir home;
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4"));
    // The backend is chosen before MidiClient is queried; benchLinksKeyboard later expects it to
    // be a SimBackend.
    kyv::vyro::midi::MidiBackendSelector::install();
    kyv::vyro::file::registerDataFileFactory();
    kyv::vyro::etc::IconProvider::install();
    // A non-empty reason means MIDI cannot be used, and the run stops with exit code 1.
    const QString reason = kyv::app::midiUnavailableReason(*kyv::vyro::midi::MidiClient::getRef());
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    // The keyboard info is set before the item string table is initialized.
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    kyv::vyro::gui::MessageDialog::initialize();
    kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
    // Any message is an error of the run, printed.
    kyv::vyro::gui::MessageDialog::setPresenter([](const kyv::vyro::gui::MessageBoxRequest &box) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
        // Answers each box with its first button, or NoButton if it has none, so no box waits for
        // a user.
        return box.buttons.isEmpty() ? QMessageBox::NoButton : box.buttons.first();
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
