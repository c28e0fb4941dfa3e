// On a real X display (run it under `xvfb-run -a`): how long the main window leaves the
// window manager's "are you alive" question (_NET_WM_PING) unanswered while the program
// works, measured by the probe of benchping.h. Each case runs in a started main window
// against the simulated keyboard:
// - BM_EnterMode: a click on Parameter Edit until the mode has painted;
// - BM_ChoosePerformance/<round trip ms>: three performances chosen on the Performance
//   tab, at 0 and 20 ms keyboard round trip;
// - BM_ToneFirstShow/<0|1>: on the Tone tab, the first choice of a sampled tone (U:200)
//   and of a drum set, each showing its page for the first time;
// - BM_DrumDspSwitch/<round trip ms>: on the Tone tab's drum page (drum set P:400), the
//   "DSP" switch of its tone row pressed four times (on, off, on, off); requests is the
//   number of values the keyboard was asked for per press;
// - BM_PartOneDspSwitch/<switch>/<round trip ms>: part 1's "DSP" switch of the
//   Performance tab (switch 0) or of the Mixer tab (switch 1), pressed four times (on,
//   off, on, off) once the drum set P:400 was chosen on the Tone tab and both tabs were
//   shown, at 0, 20 and 200 ms round trip; requests as above;
// - BM_ZoneToneChoice/<round trip ms>: on the Performance tab, after the Mixer tab was
//   shown, a performance (P:002) chosen, then four user melody tones (U:001 to U:004)
//   chosen in turn through zone 3's tone selector, at 0, 20 and 200 ms round trip;
//   requests as above, per choice (the selector, answered at once, may have begun reading
//   its list's user names);
// - BM_DspAlgorithmChoice/<round trip ms>: on the DSP tab, with a melody tone (P:000)
//   on part 1, four algorithms chosen in turn, at 0, 20 and 200 ms round trip; requests
//   as above, per choice;
// - BM_PackageSend/<round trip ms>: on the Package Transfer page, a package of ten phrases
//   sent (the question answered Yes) until the keyboard has taken every entry; wait_ms is
//   the time behind the waiting window (the package read, checked against the keyboard's
//   phrase memory and made ready);
// - BM_WavImport: on the User Wave Convert page, five WAV files of 0.5 s imported as
//   splits.
// The cases that take a keyboard round trip as their argument run at 0 and 20 ms; the
// others at the probe keyboard's 0.5 ms, or at ZQ_PING_ROUND_TRIP_MS when it is set.
// Counters: longest_unanswered_ms (the longest a ping waited for its answer; goal: under
// 50 ms), ms (the action until painted; goal for a first show: 100 ms), boxes (message
// boxes shown; 0 expected, but the package question).
#include "benchdialogs.h"
#include "benchping.h"
#include "benchprogram.h"
#include "benchuserfolders.h"

#include "app/startup.h"
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "editor/editdataselector.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/mixer/mixereditorwidget.h"
#include "editors/mixer/mixerpartunitwidget.h"
#include "editors/performance/patchpartunitwidget.h"
#include "files/audio/wavefileheader.h"
#include "files/packagefile.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "files/zqsdcardcommandfactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midibackend.h"
#include "midi/midiclient.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "midi/sysex.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/parametereditorwidget.h"
#include "paramedit/patcheditorwidgetforpublish.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "shell/mainwindow.h"
#include "transfer/packagedatasendbutton.h"
#include "ui/detachabletabwidget.h"
#include "ui/iconprovider.h"
#include "userwave/userwaveconvertwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace kyv::vyro;
namespace PS = kyv::vyro::sysex::PS;
using benchping::pinged;
using benchping::PingProbe;
using benchping::settle;

namespace {

std::shared_ptr<midi::sim::SimKeyboard> pingKeyboard()
{
    auto backend = std::dynamic_pointer_cast<midi::sim::SimBackend>(midi::MidiBackend::current());
    return backend ? backend->keyboard() : nullptr;
}

// The keyboard's latency in each direction for the cases without a round trip argument:
// half of ZQ_PING_ROUND_TRIP_MS, else the probe keyboard's 250 us.
int pingDefaultLatencyUs()
{
    bool ok = false;
    const int roundTripMs = qEnvironmentVariableIntValue("ZQ_PING_ROUND_TRIP_MS", &ok);
    return ok && roundTripMs > 0 ? roundTripMs * 500 : 250;
}

// The real main window, started and idle, with a probe on it.
struct Started {
    std::unique_ptr<gui::MainWindow> window;
    std::unique_ptr<PingProbe> probe;
};

Started startedWindow()
{
    Started started;
    started.window = std::make_unique<gui::MainWindow>();
    started.window->setVisible(true);
    QElapsedTimer connecting;
    connecting.start();
    while (!started.window->isStartFinished() && connecting.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!started.window->isStartFinished())
        return {};
    settle(300);
    started.probe = std::make_unique<PingProbe>(xcb_window_t(started.window->winId()));
    if (!started.probe->isConnected())
        return {};
    return started;
}

void BM_EnterMode(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    double longest = 0, ms = 0;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!started.window) {
            state.SkipWithError("the window did not start, or the probe has no display");
            return;
        }
        double seconds = -1;
        longest = std::max(longest, pinged(*started.probe, [&] { seconds = enterMode(*started.window); }));
        if (seconds < 0) {
            state.SkipWithError("the mode did not show");
            return;
        }
        ms = std::max(ms, 1000 * seconds);
    }
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["ms"] = ms;
    state.counters["boxes"] = benchBoxCount() - boxesBefore;
}
BENCHMARK(BM_EnterMode)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ChoosePerformance(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    const int roundTripMs = int(state.range(0));
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard();
    double longest = 0, total = 0;
    int chosen = 0, runs = 0;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!keyboard || !started.window || enterMode(*started.window) < 0) {
            state.SkipWithError("the window or the mode did not start, or the probe has no display");
            return;
        }
        settle(200);
        auto *patch =
            started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabPatch"));
        if (!patch) {
            state.SkipWithError("the Performance tab is missing");
            return;
        }
        keyboard->setLatencyMicroseconds(roundTripMs * 500, roundTripMs * 500);
        for (int area : {5, 6, 7}) {
            double seconds = -1;
            longest = std::max(longest, pinged(*started.probe, [&] {
                                   seconds = untilPainted(patch, [&] {
                                       if (patch->onSelectData(PS::Patch, PS::Preset, area))
                                           ++chosen;
                                   });
                               }));
            total += std::max(0.0, seconds);
            ++runs;
        }
        keyboard->setLatencyMicroseconds(pingDefaultLatencyUs(), pingDefaultLatencyUs());
    }
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["ms_per_choice"] = runs ? 1000 * total / runs : 0;
    state.counters["chosen"] = chosen;
    state.counters["boxes"] = benchBoxCount() - boxesBefore;
}
BENCHMARK(BM_ChoosePerformance)
    ->Arg(0)
    ->Arg(20)
    ->ArgName("round_trip_ms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ToneFirstShow(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    const bool drum = state.range(0) != 0;
    state.SetLabel(drum ? "drum set P:400" : "sampled tone U:200");
    double longest = 0, ms = 0;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!started.window || enterMode(*started.window) < 0 || showTab(*started.window, "tabTone") < 0) {
            state.SkipWithError(
                "the window, the mode or its Tone tab did not show, or the probe has no display");
            return;
        }
        settle(200);
        auto *tone =
            started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabTone"));
        double seconds = -1;
        bool taken = false;
        longest = std::max(longest, pinged(*started.probe, [&] {
                               seconds = untilPainted(tone, [&] {
                                   taken = drum ? tone->onSelectData(PS::Drum, PS::Preset, 0)
                                                : tone->onSelectData(PS::Sampling, PS::Store, 0);
                               });
                           }));
        if (seconds < 0 || !taken) {
            state.SkipWithError("the tone was not chosen");
            return;
        }
        ms = std::max(ms, 1000 * seconds);
    }
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["ms"] = ms;
    state.counters["boxes"] = benchBoxCount() - boxesBefore;
}
BENCHMARK(BM_ToneFirstShow)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Four actions of the user's (presses, choices) while the probe pings, the keyboard
// answering each message a round trip late: the longest unanswered ping, the longest
// action until painted (ms), and the values the keyboard was asked for.
struct PingKeyboardActions {
    double longest = 0;
    double ms = 0;
    int requests = 0;
    int presses = 0;

    void report(benchmark::State &state, int boxesBefore) const
    {
        state.counters["longest_unanswered_ms"] = longest;
        state.counters["ms"] = ms;
        state.counters["requests"] = presses ? double(requests) / presses : 0;
        state.counters["boxes"] = benchBoxCount() - boxesBefore;
    }
};

// Takes `act(n)` for n = 0 to 3, each until `painted` has painted.
void pingActFourTimes(midi::sim::SimKeyboard &keyboard, PingProbe &probe, QWidget *painted,
                      const std::function<void(int)> &act, int roundTripMs, PingKeyboardActions &out)
{
    constexpr int kPresses = 4;
    keyboard.setLatencyMicroseconds(roundTripMs * 500, roundTripMs * 500);
    for (int press = 0; press < kPresses; ++press) {
        keyboard.clearTranscript();
        double seconds = -1;
        out.longest = std::max(out.longest,
                               pinged(probe, [&] { seconds = untilPainted(painted, [&] { act(press); }); }));
        out.ms = std::max(out.ms, 1000 * seconds);
        for (const auto &message : keyboard.transcript())
            if (message.direction == midi::sim::SimTranscriptEntry::ToKeyboard && message.bytes.size() > 5 &&
                quint8(message.bytes.at(0)) == 0xF0 && quint8(message.bytes.at(5)) == quint8(sysex::IPR))
                ++out.requests;
        ++out.presses;
    }
    keyboard.setLatencyMicroseconds(pingDefaultLatencyUs(), pingDefaultLatencyUs());
}

void pressDspSwitch(midi::sim::SimKeyboard &keyboard, PingProbe &probe, QAbstractButton *dspSwitch,
                    int roundTripMs, PingKeyboardActions &out)
{
    pingActFourTimes(
        keyboard, probe, dspSwitch, [dspSwitch](int) { dspSwitch->click(); }, roundTripMs, out);
}

void BM_DrumDspSwitch(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    const int roundTripMs = int(state.range(0));
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard();
    PingKeyboardActions presses;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!keyboard || !started.window || enterMode(*started.window) < 0 ||
            showTab(*started.window, "tabTone") < 0) {
            state.SkipWithError(
                "the window, the mode or its Tone tab did not show, or the probe has no display");
            return;
        }
        auto *tone =
            started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabTone"));
        if (!tone->onSelectData(PS::Drum, PS::Preset, 0)) {
            state.SkipWithError("the drum set was not chosen");
            return;
        }
        settle(300);
        // The switch of the tone row the drum page shows.
        QAbstractButton *dspSwitch = nullptr;
        for (auto *button : tone->findChildren<QAbstractButton *>(QStringLiteral("lineSelect")))
            if (button->isVisible())
                dspSwitch = button;
        if (!dspSwitch) {
            state.SkipWithError("the drum page shows no DSP switch");
            return;
        }
        pressDspSwitch(*keyboard, *started.probe, dspSwitch, roundTripMs, presses);
    }
    presses.report(state, boxesBefore);
}
BENCHMARK(BM_DrumDspSwitch)
    ->Arg(0)
    ->Arg(20)
    ->ArgName("round_trip_ms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PartOneDspSwitch(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    const bool mixer = state.range(0) != 0;
    const int roundTripMs = int(state.range(1));
    state.SetLabel(mixer ? "Mixer part 1" : "Performance zone 1");
    const char *tabName = mixer ? "tabMixer" : "tabPatch";
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard();
    PingKeyboardActions presses;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!keyboard || !started.window || enterMode(*started.window) < 0 ||
            showTab(*started.window, "tabTone") < 0) {
            state.SkipWithError(
                "the window, the mode or its Tone tab did not show, or the probe has no display");
            return;
        }
        // As the user meets it after a tone was chosen and both tabs were seen: part 1's
        // lamps of the Tone, Performance and Mixer tabs follow the switch.
        auto *tone =
            started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabTone"));
        if (!tone->onSelectData(PS::Drum, PS::Preset, 0) ||
            showTab(*started.window, mixer ? "tabPatch" : "tabMixer") < 0 ||
            showTab(*started.window, tabName) < 0) {
            state.SkipWithError("the drum set was not chosen, or a tab did not show");
            return;
        }
        auto *root = started.window->findChild<kyv::ped::gui::ParameterEditorRootWidget *>();
        QWidget *unit = nullptr;
        if (root && mixer && root->mixerEditorWidget() && !root->mixerEditorWidget()->partUnits().isEmpty())
            unit = root->mixerEditorWidget()->partUnits().first();
        else if (root && !mixer && root->patchEditorWidget() &&
                 !root->patchEditorWidget()->partUnits().isEmpty())
            unit = root->patchEditorWidget()->partUnits().first();
        auto *dspSwitch = unit ? unit->findChild<QAbstractButton *>(QStringLiteral("dsp")) : nullptr;
        if (!dspSwitch || !dspSwitch->isVisible()) {
            state.SkipWithError("part 1's DSP switch does not show");
            return;
        }
        settle(300);
        pressDspSwitch(*keyboard, *started.probe, dspSwitch, roundTripMs, presses);
    }
    presses.report(state, boxesBefore);
}
BENCHMARK(BM_PartOneDspSwitch)
    ->ArgsProduct({{0, 1}, {0, 20, 200}})
    ->ArgNames({"switch", "round_trip_ms"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ZoneToneChoice(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    const int roundTripMs = int(state.range(0));
    state.SetLabel("Performance zone 3, user melody tones");
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard();
    PingKeyboardActions choices;
    for (auto _ : state) {
        Started started = startedWindow();
        // As the user meets it once the Mixer tab was seen: its strip of the zone's part
        // shows the tone chosen too.
        if (!keyboard || !started.window || enterMode(*started.window) < 0 ||
            showTab(*started.window, "tabMixer") < 0 || showTab(*started.window, "tabPatch") < 0) {
            state.SkipWithError("the window, the mode or its Mixer or Performance tab did not show, or the "
                                "probe has no display");
            return;
        }
        // The zones show the tones of a performance read from the keyboard.
        auto *patch =
            started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabPatch"));
        auto *root = started.window->findChild<kyv::ped::gui::ParameterEditorRootWidget *>();
        if (!patch->onSelectData(PS::Patch, PS::Preset, 2) || !root || !root->patchEditorWidget() ||
            root->patchEditorWidget()->partUnits().size() < 3) {
            state.SkipWithError("the performance was not chosen");
            return;
        }
        auto *selector = root->patchEditorWidget()->partUnits().at(2)->findChild<QToolButton *>(
            QStringLiteral("toneSelect"));
        if (!selector || !selector->isVisible()) {
            state.SkipWithError("zone 3's tone selector does not show");
            return;
        }
        settle(300);
        int area = 1;
        gui::ModalDialogRunner::setRunnerFor<kyv::ped::gui::EditDataSelector>(
            [&area](kyv::ped::gui::EditDataSelector &dialog) {
                dialog.m_data->memType = PS::Store;
                dialog.m_data->category = PS::Melody;
                dialog.m_data->area = area;
                return 1;
            });
        pingActFourTimes(
            *keyboard, *started.probe, selector,
            [&](int choice) {
                area = 1 + choice;
                selector->click();
            },
            roundTripMs, choices);
        gui::ModalDialogRunner::setRunnerFor<kyv::ped::gui::EditDataSelector>({});
    }
    choices.report(state, boxesBefore);
}
BENCHMARK(BM_ZoneToneChoice)
    ->Arg(0)
    ->Arg(20)
    ->Arg(200)
    ->ArgName("round_trip_ms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_DspAlgorithmChoice(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    const int roundTripMs = int(state.range(0));
    state.SetLabel("DSP tab, part 1 on melody P:000");
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard();
    PingKeyboardActions choices;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!keyboard || !started.window || enterMode(*started.window) < 0 ||
            showTab(*started.window, "tabTone") < 0) {
            state.SkipWithError(
                "the window, the mode or its Tone tab did not show, or the probe has no display");
            return;
        }
        // Part 1 plays a melody tone: its DSP takes the ordinary algorithms.
        auto *tone =
            started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabTone"));
        if (!tone->onSelectData(PS::Melody, PS::Preset, 0) || showTab(*started.window, "tabDsp") < 0) {
            state.SkipWithError("the melody tone was not chosen, or the DSP tab did not show");
            return;
        }
        auto *dspTab =
            started.window->findChild<kyv::ped::gui::ParameterEditorWidget *>(QStringLiteral("tabDsp"));
        auto *dsp = dspTab ? dspTab->findChild<kyv::ted::gui::DspEditorWidget *>() : nullptr;
        auto *algorithm = dsp ? dsp->findChild<QComboBox *>(QStringLiteral("algorithm")) : nullptr;
        if (!algorithm || !algorithm->isVisible()) {
            state.SkipWithError("the DSP tab's algorithm list does not show");
            return;
        }
        settle(300);
        const char *names[] = {"Reflection", "Chorus", "Flanger", "Delay"};
        pingActFourTimes(
            *keyboard, *started.probe, algorithm,
            [&](int choice) {
                algorithm->setCurrentIndex(algorithm->findText(QLatin1String(names[choice])));
            },
            roundTripMs, choices);
    }
    choices.report(state, boxesBefore);
}
BENCHMARK(BM_DspAlgorithmChoice)
    ->Arg(0)
    ->Arg(20)
    ->Arg(200)
    ->ArgName("round_trip_ms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

QTemporaryDir &pingFiles()
{
    static QTemporaryDir dir;
    return dir;
}

// Shows the main window's mode by its button until painted: seconds, or negative.
double showMode(gui::MainWindow &window, const char *buttonName, const char *pageName)
{
    auto *button = window.findChild<QToolButton *>(QString::fromLatin1(buttonName));
    auto *page = window.findChild<QWidget *>(QString::fromLatin1(pageName));
    if (!button || !page)
        return -1;
    return untilPainted(page, [button] { button->click(); });
}

constexpr int kPingPackageEntries = 10;

// A package of the current model with phrases in its first areas.
QString pingPackage()
{
    const QString path = pingFiles().filePath(QStringLiteral("ping.ZPK"));
    if (QFile::exists(path))
        return path;
    const data::DataCategory *phrase = data::phraseDataCategory();
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    file::PackageFile package = file::PackageFile::createInitialData(
        {{phrase->id(), model->getAreaCount(phrase)}}, model->unifiedModelName().trimmed());
    for (int area = 0; area < kPingPackageEntries; ++area) {
        auto entry = phrase->getFileFormatter().dynamicCast<file::ZqFile>();
        entry->load(phrase->emptyData(0));
        entry->setBody(QByteArray(1200, char('a' + area)));
        const QString entryPath = pingFiles().filePath(QStringLiteral("p%1.ZPF").arg(area));
        entry->saveToFile(entryPath);
        package.setLocalFileData(phrase->id(), area, entryPath);
    }
    return package.save(path) ? path : QString();
}

void BM_PackageSend(benchmark::State &state)
{
    const int roundTripMs = int(state.range(0));
    std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard();
    const QString path = pingPackage();
    int questions = 0;
    int otherBoxes = 0;
    gui::MessageDialog::setPresenter([&](const gui::MessageBoxRequest &box) {
        if (box.text.startsWith(QStringLiteral("Send Package"))) {
            ++questions;
            return QMessageBox::Yes;
        }
        ++otherBoxes;
        return box.defaultButton != QMessageBox::NoButton ? box.defaultButton : QMessageBox::NoButton;
    });
    double longest = 0, waitMs = 0, totalMs = 0;
    int sent = 0;
    for (auto _ : state) {
        Started started = startedWindow();
        if (!keyboard || path.isEmpty() || !started.window ||
            showMode(*started.window, "toolButtonPackageTransfer", "pagePackageTransfer") < 0) {
            state.SkipWithError(
                "the window or its Package Transfer page did not start, or the probe has no display");
            break;
        }
        auto *button =
            started.window->findChild<gui::PackageDataSendButton *>(QStringLiteral("sendPackageButton"));
        if (!button) {
            state.SkipWithError("the send button is missing");
            break;
        }
        settle(200);
        int finished = 0;
        const QMetaObject::Connection counting = QObject::connect(
            button, &gui::AbstractCommandButton::commandFinished, button, [&finished] { ++finished; });
        keyboard->setLatencyMicroseconds(roundTripMs * 500, roundTripMs * 500);
        longest = std::max(longest, pinged(*started.probe, [&] {
                               QElapsedTimer timer;
                               timer.start();
                               button->beginSend(path);
                               waitMs = std::max(waitMs, double(timer.elapsed()));
                               while (finished < kPingPackageEntries && timer.elapsed() < 120000)
                                   QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                               totalMs = std::max(totalMs, double(timer.elapsed()));
                           }));
        sent += finished;
        QObject::disconnect(counting);
        keyboard->setLatencyMicroseconds(pingDefaultLatencyUs(), pingDefaultLatencyUs());
    }
    answerBenchDialogs();
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["wait_ms"] = waitMs;
    state.counters["ms"] = totalMs;
    state.counters["sent"] = sent;
    state.counters["questions"] = questions;
    state.counters["boxes"] = otherBoxes;
}
BENCHMARK(BM_PackageSend)
    ->Arg(0)
    ->Arg(20)
    ->ArgName("round_trip_ms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A 0.5 s mono sine WAV of 44.1 kHz, its pitch by `index`.
QString pingWav(int index)
{
    const QString path = pingFiles().filePath(QStringLiteral("split%1.wav").arg(index));
    if (QFile::exists(path))
        return path;
    constexpr quint32 rate = 44100;
    constexpr quint32 frames = rate / 2;
    QByteArray samples(int(frames * 2), Qt::Uninitialized);
    for (quint32 i = 0; i < frames; ++i) {
        const auto value = qint16(12000 * std::sin(2 * M_PI * (220.0 * (index + 1)) * i / rate));
        samples[int(2 * i)] = char(value & 0xFF);
        samples[int(2 * i + 1)] = char((value >> 8) & 0xFF);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(file::WaveFileHeader::createHeader(quint32(samples.size()), rate, 16, 1));
    file.write(samples);
    return path;
}

void BM_WavImport(benchmark::State &state)
{
    const int boxesBefore = benchBoxCount();
    QStringList paths;
    for (int i = 0; i < 5; ++i)
        paths.append(pingWav(i));
    double longest = 0, ms = 0;
    bool imported = true;
    for (auto _ : state) {
        Started started = startedWindow();
        if (paths.contains(QString()) || !started.window ||
            showMode(*started.window, "toolButtonUserWaveConvert", "pageUserWave") < 0) {
            state.SkipWithError(
                "the window or its User Wave Convert page did not start, or the probe has no display");
            return;
        }
        auto *page = started.window->findChild<gui::UserWaveConvertWidget *>(QStringLiteral("pageUserWave"));
        settle(200);
        double seconds = -1;
        longest = std::max(longest, pinged(*started.probe, [&] {
                               seconds = untilPainted(page, [&] { page->importWavFiles(paths); });
                           }));
        imported = imported && page->wavFileNames().size() == paths.size();
        ms = std::max(ms, 1000 * seconds);
    }
    if (!imported)
        state.SkipWithError("the files were not imported");
    state.counters["longest_unanswered_ms"] = longest;
    state.counters["ms"] = ms;
    state.counters["boxes"] = benchBoxCount() - boxesBefore;
}
BENCHMARK(BM_WavImport)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY")) {
        std::fprintf(stderr, "bench_window_ping needs an X display: run it under xvfb-run -a\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    kyv::app::keepLargeBlocksOffTheHeap();  // as the program does
    QTemporaryDir home;
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrenvoM4"));
    if (!startProgramServices())
        return 1;
    // Every edit area a choice receives holds its category's defaults.
    if (std::shared_ptr<midi::sim::SimKeyboard> keyboard = pingKeyboard()) {
        keyboard->fillEditAreas([](PS::Category category) {
            if (category == PS::WaveData)
                return QByteArray();
            const kyv::ted::data::PsDataContainer empty(category);
            return kyv::ted::data::PsAllParameterHandler::psDataToBinary(&empty);
        });
        keyboard->setLatencyMicroseconds(pingDefaultLatencyUs(), pingDefaultLatencyUs());
    }
    gui::MessageDialog::initialize();
    answerBenchDialogs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
