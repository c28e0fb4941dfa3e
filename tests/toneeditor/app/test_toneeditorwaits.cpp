// The stand-alone tone editor's windows ask the keyboard when they show a set (the DSP page
// what part 1 plays, the sampled-tone page the tone's wave, the performance page a user
// area's name): whatever action of the user shows one waits as the main program's keyboard
// waits do. Against the simulated keyboard with a round trip of its own, as a user on a
// real display meets it: the windows keep answering the window system meanwhile, a click
// made elsewhere during the wait is refused instead of carried out afterwards, and the
// keyboard is asked and told what it was before. The windows the program opens as it
// starts wait for nothing.
#include "../../editor/editortesthelpers.h"
#include "keyboardwaitwatch.h"
#include "messageboxrecorder.h"

#include "catalogue/psids.h"
#include "editor/pslookupcombobox.h"
#include "midi/sysex.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/sampling.h"
#include "psdata/settings.h"
#include "toneeditor/app/toneeditorstartup.h"
#include "toneeditor/shell/editorformbase.h"
#include "toneeditor/shell/pslisttreewidget.h"
#include "toneeditor/shell/psselectiondialog.h"
#include "ui/waitingnotifierwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDevice>
#include <QMenu>
#include <QPointingDevice>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::Settings;
using kyv::ted::gui::EditorFormBase;

// The windows' sets: two of each category the test uses, listed as "A" and "B" on both
// lists, every value at its default but those given.
class ToneEditorWaitTest : public zqtest::EditorKeyboardTest
{
protected:
    using Values = QList<QPair<kyv::vyro::sysex::PS::ParamId, unsigned int>>;

    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        QInputDevice::primaryKeyboard();
        QPointingDevice::primaryPointingDevice();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        using kyv::ted::data::Sampling;
        m_basePause = Sampling::basePauseMs();
        m_loadPause = Sampling::loadPauseMs();
        Sampling::setBasePauseMs(0);
        Sampling::setLoadPauseMs(0);
        ASSERT_TRUE(config.isValid());
        previousSettings = Settings::s_current;
        QString error;
        // Set folders and lists of the test's own, whatever other tests left in the default ones.
        ASSERT_TRUE(kyv::toneeditor::useSettings(config.filePath(QStringLiteral("ToneEditor.ini")),
                                                 config.filePath(QStringLiteral("data")), &error))
            << error.toStdString();
        ourSettings.reset(Settings::s_current);
        // What the user is told, and the questions of the actions, answered here.
        EditorFormBase::setWarningBox(
            [this](QWidget *, const QString &, const QString &text) { told << text; });
        EditorFormBase::setOutcomeBox(
            [this](QWidget *, const QString &, const QString &text) { told << text; });
        EditorFormBase::setNameDialog([this](QWidget *, const QString &, const QString &, bool *ok) {
            *ok = !newName.isEmpty();
            return newName;
        });
        EditorFormBase::setOpenDialog(
            [this](QWidget *, const QString &, const QString &, const QString &) { return openPath; });
        // The keyboard's set of a transfer: its first User set.
        EditorFormBase::setSelectionRunner([](kyv::ted::gui::PsSelectionDialog *dialog) {
            dialog->findChild<QComboBox *>(QStringLiteral("memType"))->setCurrentIndex(1);
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
            return dialog->result();
        });
        // The tones' waves are in the keyboard's memory.
        for (unsigned int set : {0u, 10u})
            keyboard->setParameter(PS::WaveParam, kyv::PsId::WaveParam::WaveFormat.id, 2, 0, PS::User, set);
        elsewhere.resize(120, 40);
        elsewhere.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    }
    void TearDown() override
    {
        host.reset();
        EditorFormBase::setWarningBox({});
        EditorFormBase::setOutcomeBox({});
        EditorFormBase::setNameDialog({});
        EditorFormBase::setOpenDialog({});
        EditorFormBase::setSelectionRunner({});
        Settings::s_current = previousSettings;
        ourSettings.reset();
        kyv::ted::data::Sampling::setBasePauseMs(m_basePause);
        kyv::ted::data::Sampling::setLoadPauseMs(m_loadPause);
        EditorKeyboardTest::TearDown();
    }

    QString setting(PS::Category category, Settings::PsDataType::E kind) const
    {
        return (*Settings::s_current)[Settings::generatePsDataKey(category, kind)].toString();
    }
    QString setPath(PS::Category category, const QString &name) const
    {
        return setting(category, Settings::PsDataType::Directory) + QLatin1Char('/') +
            PsDataContainer::baseNameToFileName(category, name);
    }
    static void writeFile(const QString &path, const QString &text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // A whole set as the window saves one.
    static QString setText(PS::Category category, const Values &values = {})
    {
        QObject owner;
        auto *set = new PsDataContainer(category, &owner);
        set->unlock();
        for (const auto &value : values)
            set->setData(value.second, value.first.id, {}, 0, false);
        QString text;
        for (const auto &entry : kyv::ted::data::PsAllParameterHandler::allKeyEntries(category))
            text += entry.key + QLatin1Char('\t') + set->getData(entry.key) + QLatin1Char('\n');
        return text;
    }
    // The sets "A" and "B" of the category on both its lists; `files`: their files too.
    void writeSets(PS::Category category, bool files, const Values &valuesOfB = {})
    {
        for (const auto count : {Settings::PsDataType::PresetNumber, Settings::PsDataType::UserNumber}) {
            QVariant &rows = (*Settings::s_current)[Settings::generatePsDataKey(category, count)];
            if (rows.toInt() < 2)
                rows = 2;
        }
        for (const auto list : {Settings::PsDataType::PresetList, Settings::PsDataType::UserList})
            writeFile(setting(category, list), QStringLiteral("A\nB\n"));
        if (!files)
            return;
        writeFile(setPath(category, QStringLiteral("A")), setText(category));
        writeFile(setPath(category, QStringLiteral("B")), setText(category, valuesOfB));
    }
    // The category's window open on those sets.
    EditorFormBase *openWith(PS::Category category, const Values &valuesOfB = {})
    {
        writeSets(category, false);
        EditorFormBase *window = host->open(category);
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        // The set files as the window writes them, its page's lists loaded.
        writeSets(category, true, valuesOfB);
        window->reloadListItems();
        QCoreApplication::processEvents();
        return window;
    }
    static kyv::ted::gui::PsListTreeWidget *tree(EditorFormBase *window)
    {
        return window->findChild<kyv::ted::gui::PsListTreeWidget *>(QStringLiteral("psTreeWidget"));
    }
    static void trigger(EditorFormBase *window, const char *action)
    {
        window->findChild<QAction *>(QLatin1String(action))->trigger();
    }
    // Every request and send the keyboard saw, in order (without the one by which the
    // test waits for the sends to arrive).
    QStringList requestsAndSends()
    {
        drain();
        QStringList out;
        for (const zqtest::ParamMessage &m : sentParams()) {
            if (m.is(kyv::vyro::sysex::IPR, PS::System, kyv::PsId::System::VersionFlashCurrentRevision.id))
                continue;
            if (m.action == kyv::vyro::sysex::IPR)
                out << QStringLiteral("IPR %1:%2").arg(m.category).arg(m.id);
            else if (m.action == kyv::vyro::sysex::IPS)
                out << QStringLiteral("IPS %1:%2").arg(m.category).arg(m.id);
        }
        return out;
    }

    QTemporaryDir config;
    Settings *previousSettings = nullptr;
    std::unique_ptr<Settings> ourSettings;
    std::unique_ptr<kyv::toneeditor::WindowHost> host = std::make_unique<kyv::toneeditor::WindowHost>();
    zqtest::MessageBoxRecorder boxes;
    QStringList told;
    QString newName;  // the name question's answer; empty: cancelled
    QString openPath;  // the open-file question's answer
    QCheckBox elsewhere{QStringLiteral("elsewhere")};
    int m_basePause = 0;
    int m_loadPause = 0;
};

// Notes every waiting window that was made while it lives.
class ToneEditorWaitCount : public QObject
{
public:
    ToneEditorWaitCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~ToneEditorWaitCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    int made() const { return int(m_waits.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *) override
    {
        if (qobject_cast<kyv::vyro::gui::WaitingNotifierWindow *>(watched))
            m_waits.insert(watched);
        return false;
    }

private:
    QSet<QObject *> m_waits;
};

}  // namespace

// Each action of the user that makes a window show a set its page asks the keyboard about,
// one for every way a set comes to be shown; each one is a single wait.
TEST_F(ToneEditorWaitTest, EveryKeyboardRequestOfAUsersActionWaitsWithTheWindowsAliveAndRefusesInput)
{
    namespace PatchId = kyv::PsId::Patch;
    // Set B of the performance plays through the last user DSP (after the tone's own and
    // the 100 preset ones), which the keyboard names.
    const unsigned int userDsp = 200;
    {
        QObject owner;
        auto *room = new PsDataContainer(PS::Dsp, &owner);
        keyboard->setArea(PS::Dsp, PS::Store, userDsp - 1 - 100,
                          kyv::ted::data::PsAllParameterHandler::psDataToBinary(room),
                          QStringLiteral("MyRoom"));
    }
    // The sampled tones first: the Tone page lists them by name.
    EditorFormBase *sampling = openWith(PS::Sampling);
    EditorFormBase *dsp = openWith(PS::Dsp);
    EditorFormBase *tone = openWith(PS::Tone, {{kyv::PsId::Tone::Level, 99}});
    EditorFormBase *patch = openWith(PS::Patch, {{PatchId::SgDspSetupNumber, userDsp}});
    ASSERT_TRUE(dsp && tone && sampling && patch);
    // What a transfer receives, the keyboard's first User DSP, holds the values the DSP
    // window shows: nothing the page shows changes as they arrive.
    const auto receiveWhatIsShown = [&] {
        tree(dsp)->setCurrentItem(tree(dsp)->topLevelItem(0));
        keyboard->setArea(PS::Dsp, PS::User, 0,
                          kyv::ted::data::PsAllParameterHandler::psDataToBinary(dsp->psData()));
    };
    const QString outside = config.filePath(QStringLiteral("outside/Imported.sampling"));
    writeFile(outside, setText(PS::Sampling));
    auto *timbreType = tone->editorWidget()->findChild<QComboBox *>(QStringLiteral("timbreType"));
    auto *timbreNumber =
        tone->editorWidget()->findChild<kyv::ted::gui::PsLookupComboBox *>(QStringLiteral("timbreNumber"));
    ASSERT_TRUE(timbreType && timbreNumber);

    // What the keyboard sees, in order. What part 1 plays (its tone, then that tone's
    // timbre type), as the DSP page asks for its algorithm list and a DSP lamp of part 1
    // asks for its light.
    const QString partOne = QStringLiteral("IPR 2:105 IPR 3:6");
    // A Tone set shown: part 1 for its DSP lamp and its DSP's algorithms, and the
    // keyboard's sync part pointed at the tone.
    const QString toneShown = partOne + QLatin1Char(' ') + partOne + QStringLiteral(" IPS 2:105");
    // A sampled tone shown: part 1's tone and its wave's format (the wave is in memory),
    // then the tone, its sampling rate and its looper channel.
    const QString sampled = QStringLiteral("IPR 2:105 IPR 14:4 IPR 2:105 IPR 14:0 IPR 10:47");
    // A store area's name: the area chosen (memory, category, number), then its two halves.
    const QString nameRead = QStringLiteral("IPS 0:26 IPS 0:25 IPS 0:27 IPR 0:33 IPR 0:33");
    const auto times = [](const QString &messages, int count) {
        return QStringList(count, messages).join(QLatin1Char(' '));
    };

    struct Case {
        const char *name;
        std::function<void()> prepare;  // before the action, not watched
        std::function<void()> action;  // the user's action
        QString exchanged;  // what the keyboard was asked and told, in order
        std::function<bool()> done;  // what the action did
        // The category of the requests of a transfer, which runs beside the window and
        // answers the window system on its own meanwhile, as before: its requests take no
        // keyboard wait and the user's input made during it is not refused. Only what the
        // window asks to show what arrived waits, and it closes the exchange. -1: none.
        int beside = -1;
    };
    const Case cases[] = {
        {"a set chosen in the DSP window's list",
         {},
         [&] { tree(dsp)->setCurrentItem(tree(dsp)->topLevelItem(1)); },
         partOne,
         [&] { return dsp->getCurrentPsName() == QLatin1String("B"); }},
        // Part 1's two DSP lamps (zone 1's and the effects'), then the user DSP's name.
        {"a set chosen in the performance window's list, which plays through a user DSP",
         {},
         [&] { tree(patch)->setCurrentItem(tree(patch)->topLevelItem(1)); },
         times(partOne, 2) + QLatin1Char(' ') + nameRead,
         [&] {
             return patch->editorWidget()
                 ->findChild<QToolButton *>(QStringLiteral("dspSelect"))
                 ->text()
                 .contains(QLatin1String("MyRoom"));
         }},
        {"the User list chosen in the Tone window",
         {},
         [&] { tone->findChild<QComboBox *>(QStringLiteral("memTypeComboBox"))->setCurrentIndex(1); },
         times(toneShown, 2),
         [&] { return tone->getCurrentPsName() == QLatin1String("A"); }},
        {"Reload List Items in the sampled-tone window",
         {},
         [&] { trigger(sampling, "Reload List Items"); },
         times(sampled, 2),
         [&] { return sampling->getCurrentPsName() == QLatin1String("A"); }},
        {"Reset Current Data in the DSP window",
         [&] { dsp->psData()->setData(QStringLiteral("1"), kyv::PsId::Dsp::Changed, {}, 0, true); },
         [&] { trigger(dsp, "Reset Current Data"); }, times(partOne, 2),
         [&] { return dsp->unsavedFileList().isEmpty(); }},
        {"Create New File in the DSP window", [&] { newName = QStringLiteral("C"); },
         [&] { trigger(dsp, "Create New File"); }, times(partOne, 3),
         [&] { return dsp->getCurrentPsName() == QLatin1String("C"); }},
        {"Copy From Existing File in the Tone window",
         [&] { openPath = setPath(PS::Tone, QStringLiteral("B")); },
         [&] { trigger(tone, "Copy From Existing File"); }, toneShown,
         [&] { return tone->psData()->getDataAsPsValue(kyv::PsId::Tone::Level.id, {}, 0) == 99u; }},
        {"Import Existing File into the sampled-tone window", [&] { openPath = outside; },
         [&] { trigger(sampling, "Import Existing File"); }, times(sampled, 2),
         [&] { return sampling->getCurrentPsName() == QLatin1String("Imported"); }},
        {"Receive All Parameters in the DSP window", receiveWhatIsShown,
         [&] { trigger(dsp, "Receive All Parameters"); }, partOne,
         [&] { return !told.isEmpty() && told.last().startsWith(QLatin1String("Received ")); }, PS::Dsp},
        // The bulk session's questions (sessions enabled, the area's existence, size and
        // name) go beside the window.
        {"Receive All Parameters (by Bulk Dump) in the DSP window", receiveWhatIsShown,
         [&] { trigger(dsp, "Receive All Parameters (by Bulk Dump)"); }, partOne,
         [&] { return !told.isEmpty() && told.last().startsWith(QLatin1String("Received ")); }, PS::System},
        // The sampled-tone window closed first. The window made for the set shows a set
        // three times: as its page is bound, its first row, then the named set.
        {"Open Editor on the Tone page's sampled tone, whose window is not open yet",
         [&] {
             delete sampling;
             timbreType->setCurrentIndex(timbreType->findText(QStringLiteral("Sampling")));
             timbreNumber->setCurrentIndex(timbreNumber->findText(QStringLiteral("B")));
             emit timbreNumber->contextMenu()->aboutToShow();
         },
         [&] {
             for (QAction *action : timbreNumber->contextMenu()->actions())
                 if (action->text() == QLatin1String("Open Editor") && action->isVisible())
                     action->trigger();
         },
         times(sampled, 3),
         [&] {
             return host->window(PS::Sampling) &&
                 host->window(PS::Sampling)->getCurrentPsName() == QLatin1String("B");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare();
        QCoreApplication::processEvents();
        elsewhere.setChecked(false);
        told.clear();
        clearSent();
        zqtest::KeyboardWaitWatch watch(*keyboard, elsewhere.windowHandle(), QPoint(10, 20));
        watch.run(c.action);

        ASSERT_TRUE(watch.asked()) << "the keyboard was asked nothing";
        const QString beside = QStringLiteral(" %1:").arg(c.beside);
        QStringList unwaited = watch.unwaited();
        unwaited.removeIf([&](const QString &request) { return request.contains(beside); });
        if (watch.userInTime()) {
            EXPECT_TRUE(watch.paintedDuringAction()) << "the window system waited for the whole action";
            if (c.beside < 0) {
                EXPECT_FALSE(elsewhere.isChecked())
                    << "a click made during the wait was carried out after it";
            }
        }
        EXPECT_TRUE(unwaited.isEmpty())
            << "requests made with nothing pumping: " << unwaited.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(kyv::vyro::gui::WaitingNotifierWindow::count(), 0);
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        EXPECT_TRUE(c.done()) << "the action did nothing";
        const QString exchanged = requestsAndSends().join(QLatin1Char(' '));
        if (c.beside < 0)
            EXPECT_EQ(exchanged.toStdString(), c.exchanged.toStdString());
        else
            EXPECT_TRUE(exchanged.endsWith(QLatin1Char(' ') + c.exchanged)) << exchanged.toStdString();
    }
}

// The windows the program opens as it starts show their first sets, which their pages ask
// the keyboard about, with no keyboard wait: nothing of the start changes.
TEST_F(ToneEditorWaitTest, TheWindowsOpenedAtTheStartWaitForNothing)
{
    for (const PS::Category category : {PS::Dsp, PS::Sampling}) {
        SCOPED_TRACE(PS::PsUtility::categoryInfo(category).name.toStdString());
        writeSets(category, true);
        clearSent();
        ToneEditorWaitCount waits;
        EditorFormBase *window = host->open(category);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("A"));
        EXPECT_FALSE(requestsAndSends().filter(QStringLiteral("IPR 2:105")).isEmpty())
            << "the page asked nothing";
        EXPECT_EQ(waits.made(), 0);
    }
}
