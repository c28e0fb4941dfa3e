// The tab's data commands: saving to and loading from user data files, storing into the
// keyboard's store areas, reset, and the hidden exports and receive-all, against the
// simulated keyboard with the file dialogs and the data selector answered by the test.
#include "parameditortesthelpers.h"
#include "filesizelimit.h"
#include "specialfiles.h"

#include "base/settings.h"
#include "editor/editdataselector.h"
#include "editor/editorscopedguards.h"
#include "editors/mixer/speceditorwidget.h"
#include "files/zqfile.h"
#include "paramedit/parametereditorrootwidget.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/modaldialogrunner.h"
#include "ui/savefilenamegetter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using kyv::ped::gui::EditDataSelector;
using kyv::ped::gui::ParameterEditorWidget;
using kyv::vyro::data::ToneAreaSwitchInfo;
using kyv::vyro::gui::ModalDialogRunner;
using kyv::vyro::midi::sim::SimFault;
namespace SysEx = kyv::vyro::sysex;

namespace {

// One question a file dialog was asked.
struct FilesDialogAsk {
    QString caption;
    QString dir;
    QString filter;
};

class ParamEditFilesTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        previousDataDirectory = kyv::vyro::etc::Settings::get()->m_mainDataDirectory;
        kyv::vyro::etc::Settings::get()->m_mainDataDirectory = folder.filePath(QStringLiteral("data"));
        kyv::vyro::etc::SaveFileNameGetter::setDialog([this](QWidget *, const QString &caption,
                                                             const QString &dir, const QString &filter,
                                                             QString *selected, QFileDialog::Options) {
            saveAsks.append({caption, dir, filter});
            if (selected)
                *selected = filter.section(QStringLiteral(";;"), 0, 0);
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        });
        ParameterEditorWidget::setOpenDialog(
            [this](QWidget *, const QString &caption, const QString &dir, const QString &filter) {
                openAsks.append({caption, dir, filter});
                return openAnswer;
            });
        ParameterEditorWidget::setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(3, 12, 45)); });
        tab->setStoreSettleWait(0);
    }
    void TearDown() override
    {
        kyv::vyro::etc::SaveFileNameGetter::setDialog({});
        ParameterEditorWidget::setOpenDialog({});
        ParameterEditorWidget::setClock({});
        ModalDialogRunner::setRunnerFor<EditDataSelector>({});
        kyv::vyro::etc::Settings::get()->m_mainDataDirectory = previousDataDirectory;
        ParamEditTabTest::TearDown();
    }

    QToolButton *button(ParameterEditorWidget *on, const char *name) const
    {
        return on->findChild<QToolButton *>(QLatin1String(name));
    }
    QString buttonText() const { return button(tab.get(), "dataSelect")->text(); }

    // The Tone tab's melody page: the melody set, then its tone set (the melody file keeps
    // them the other way round).
    Page *melodyPage(const QList<PS::Category> &editors = {PS::Melody, PS::Tone})
    {
        Page *page = makePage(PS::Melody, editors, new ToneAreaSwitchInfo(PS::Melody));
        tab->initialize(page);
        return page;
    }
    unsigned int toneNumber(Page *page, PS::MemType memType, int area) const
    {
        return unsigned(
            ParameterEditorWidget::getPsNumber(PS::Melody, memType, area, page->m_areaSwitchInfo));
    }
    // Part 1 plays that melody area on the keyboard, which makes it the keyboard's current.
    void playOnKeyboard(Page *page, PS::MemType memType, int area)
    {
        keyboard->setParameter(PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, toneNumber(page, memType, area),
                               0, PS::User, 0, {0});
    }
    QString keyboardValue(PS::Category category, PS::MemType memType, quint32 number,
                          const kyv::vyro::sysex::PS::ParamId &id)
    {
        drain();
        QObject owner;
        auto *set = new kyv::ted::data::PsDataContainer(category, &owner);
        set->unlock();
        kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(
            set, keyboard->areaData(category, memType, number));
        return set->getData(keyOf(id));
    }

    // The bytes of a melody file holding the given vibrato and line select.
    QByteArray melodyFileBytes(const QString &vibrato, const QString &lineSelect, quint32 version = 0)
    {
        QObject owner;
        auto *melody = new kyv::ted::data::PsDataContainer(PS::Melody, &owner);
        melody->assign({{keyOf(kyv::PsId::Melody::EditVibratoType), vibrato}});
        auto *tone = new kyv::ted::data::PsDataContainer(PS::Tone, &owner);
        tone->assign({{keyOf(kyv::PsId::Tone::LineSelect), lineSelect}});
        const auto file = kyv::vyro::data::DataCategory::fromPsId(PS::Melody, 0)
                              ->getFileFormatter()
                              .dynamicCast<kyv::vyro::file::ZqFile>();
        file->setDataList({{PS::Tone, kyv::ted::data::PsAllParameterHandler::psDataToBinary(tone)},
                           {PS::Melody, kyv::ted::data::PsAllParameterHandler::psDataToBinary(melody)}});
        QByteArray bytes;
        EXPECT_EQ(file->save(bytes), kyv::vyro::file::FileError::None);
        if (version != 0) {
            // The data version follows the common header; the checksum covers the bodies only.
            for (int i = 0; i < 4; ++i)
                bytes[16 + i] = char((version >> (8 * i)) & 0xff);
        }
        return bytes;
    }
    // A self-consistent melody file (sizes and checksum made for what it holds) whose tone
    // and melody bodies were cut or grown by the given numbers of bytes.
    QByteArray melodyFileWithResizedBodies(int toneDelta, int melodyDelta)
    {
        QObject owner;
        auto *melody = new kyv::ted::data::PsDataContainer(PS::Melody, &owner);
        auto *tone = new kyv::ted::data::PsDataContainer(PS::Tone, &owner);
        const auto resized = [](QByteArray bytes, int delta) {
            bytes.resize(qMax<qsizetype>(0, bytes.size() + delta), '\x11');
            return bytes;
        };
        const auto file = kyv::vyro::data::DataCategory::fromPsId(PS::Melody, 0)
                              ->getFileFormatter()
                              .dynamicCast<kyv::vyro::file::ZqFile>();
        file->setDataList(
            {{PS::Tone, resized(kyv::ted::data::PsAllParameterHandler::psDataToBinary(tone), toneDelta)},
             {PS::Melody,
              resized(kyv::ted::data::PsAllParameterHandler::psDataToBinary(melody), melodyDelta)}});
        QByteArray bytes;
        EXPECT_EQ(file->save(bytes), kyv::vyro::file::FileError::None);
        return bytes;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    QList<QString> boxTexts()
    {
        QCoreApplication::processEvents();
        return boxes.texts();
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir folder;
    QString previousDataDirectory;
    QList<FilesDialogAsk> saveAsks;
    QStringList saveAnswers;
    QList<FilesDialogAsk> openAsks;
    QString openAnswer;
};

}  // namespace

// The name a file is offered under: the data name, or the model and the moment when there
// is no name to take; the dialog starts in the main data folder with the file's filter.
TEST_F(ParamEditFilesTest, SaveOffersTheDataNameOrTheModelAndTime)
{
    struct Case {
        const char *what;
        bool nameField;
        QString name;
        QString expected;
    };
    const QList<Case> cases = {
        {"a data name", true, QStringLiteral("  Warm Pad "), QStringLiteral("Warm Pad.ZTN")},
        {"no name field", false, QString(), QStringLiteral("ZQ-M4_261215-031245.ZTN")},
        {"a blank name", true, QStringLiteral("   "), QStringLiteral("ZQ-M4_261215-031245.ZTN")},
    };
    for (const Case &c : cases) {
        tab = std::make_unique<Tab>();
        Page *page = melodyPage();
        if (c.nameField)
            page->m_dataNameLineEdit->setText(c.name);
        else
            page->m_dataNameLineEdit = nullptr;
        saveAsks.clear();
        clearSent();
        button(tab.get(), "saveToFile")->click();  // the dialog is cancelled
        ASSERT_EQ(saveAsks.size(), 1) << c.what;
        EXPECT_EQ(saveAsks[0].caption, QStringLiteral("Save User Data File"));
        EXPECT_EQ(saveAsks[0].dir, QDir(folder.filePath(QStringLiteral("data"))).filePath(c.expected))
            << c.what;
        EXPECT_EQ(saveAsks[0].filter.right(8), QStringLiteral(" (*.ZTN)"));
        EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("data"))).isDir()) << "the folder is made first";
        EXPECT_TRUE(messagesSent().isEmpty()) << c.what << ": a cancelled save exchanges nothing";
    }
}

// The file holds what the keyboard holds: with an area selected the edits go out first;
// with none the keyboard's current data is taken as it is.
TEST_F(ParamEditFilesTest, SaveSendsWhenAnAreaIsSelectedThenTakesTheKeyboardsData)
{
    struct Case {
        const char *what;
        bool selected;
        QString inFile;
    };
    const QList<Case> cases = {
        {"area selected", true, QStringLiteral("Saw")},
        {"nothing selected", false, QStringLiteral("Triangle")},
    };
    int round = 0;
    for (const Case &c : cases) {
        tab = std::make_unique<Tab>();
        Page *page = melodyPage();
        putUserArea(PS::Melody, 0, {{keyOf(kyv::PsId::Melody::EditVibratoType), QStringLiteral("Triangle")}});
        putUserArea(PS::Tone, 0, {});
        playOnKeyboard(page, PS::Preset, 2);
        if (c.selected) {
            ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 2)) << c.what;
        }
        // An edit the keyboard has not taken: made while the keyboard keeps its own.
        {
            kyv::ted::gui::SendSuppression quiet(container(page, 0));
            edit(page, 0, 2);  // Saw
        }
        const QString path = folder.filePath(QStringLiteral("save%1.ZTN").arg(round++));
        saveAnswers = {path};
        button(tab.get(), "saveToFile")->click();
        EXPECT_EQ(boxTexts(), QStringList()) << c.what;
        EXPECT_EQ(keyboardValue(PS::Melody, PS::User, 0, kyv::PsId::Melody::EditVibratoType), c.inFile)
            << c.what;

        const auto file = kyv::vyro::data::DataCategory::fromPsId(PS::Melody, 0)
                              ->getFileFormatter()
                              .dynamicCast<kyv::vyro::file::ZqFile>();
        ASSERT_EQ(file->loadFromFile(path), kyv::vyro::file::FileError::None) << c.what;
        EXPECT_TRUE(file->verifyData());
        QObject owner;
        auto *melody = new kyv::ted::data::PsDataContainer(PS::Melody, &owner);
        melody->unlock();
        for (const kyv::vyro::file::ZqFileBody &body : file->dataList()) {
            if (body.category == PS::Melody)
                kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(melody, body.data);
        }
        EXPECT_EQ(melody->getData(keyOf(kyv::PsId::Melody::EditVibratoType)), c.inFile) << c.what;
        EXPECT_EQ(shown(page, 0), c.inFile) << c.what << ": the page shows what was saved";
    }
}

// A keyboard that does not give its data back leaves no file behind: the file would not
// hold what the keyboard holds.
TEST_F(ParamEditFilesTest, SaveWritesNothingWhenTheKeyboardDoesNotAnswer)
{
    Page *page = melodyPage();
    playOnKeyboard(page, PS::Preset, 2);
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    SimFault reject;
    reject.kind = SimFault::Rjc;
    reject.action = SysEx::SBS;
    keyboard->injectFault(reject);
    const QString path = folder.filePath(QStringLiteral("never.ZTN"));
    saveAnswers = {path};
    button(tab.get(), "saveToFile")->click();
    EXPECT_EQ(communicationErrors(), 1);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ParamEditFilesTest, SaveReportsAnUnwritableFileWithItsPath)
{
    Page *page = melodyPage();
    playOnKeyboard(page, PS::Preset, 2);
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    const QString path = folder.filePath(QStringLiteral("missing/folder/x.ZTN"));
    saveAnswers = {path};
    button(tab.get(), "saveToFile")->click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("File Write Error\n") + path});
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Saved and loaded back: every page gets its own body although the file keeps them in
// another order than the page, and the loaded data goes to the keyboard.
TEST_F(ParamEditFilesTest, SaveThenLoadGivesTheSameValuesOnEveryPage)
{
    Page *page = melodyPage();
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 2));
    edit(page, 0, 2);  // Saw
    edit(page, 1, 1);  // On
    const QString path = folder.filePath(QStringLiteral("round.ZTN"));
    saveAnswers = {path};
    button(tab.get(), "saveToFile")->click();
    ASSERT_TRUE(QFileInfo::exists(path));

    edit(page, 0, 0);  // Sine
    edit(page, 1, 0);  // Off
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    QSignalSpy dspSync(tab.get(), &ParameterEditorWidget::syncDspRequired);
    openAnswer = path;
    button(tab.get(), "loadFromFile")->click();
    ASSERT_EQ(openAsks.size(), 1);
    EXPECT_EQ(openAsks[0].caption, QStringLiteral("Open User Data File"));
    EXPECT_EQ(openAsks[0].dir, folder.filePath(QStringLiteral("data")));
    EXPECT_EQ(openAsks[0].filter, saveAsks.value(0).filter);

    EXPECT_EQ(shown(page, 0), QStringLiteral("Saw"));
    EXPECT_EQ(shown(page, 1), QStringLiteral("On"));
    EXPECT_EQ(dspSync.count(), 1);
    EXPECT_EQ(keyboardValue(PS::Melody, PS::User, 0, kyv::PsId::Melody::EditVibratoType),
              QStringLiteral("Saw"));
    EXPECT_EQ(keyboardValue(PS::Tone, PS::User, 0, kyv::PsId::Tone::LineSelect), QStringLiteral("On"));
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_FALSE(editor(page, 0)->undoEnabled()) << "a loaded file starts a new history";
}

TEST_F(ParamEditFilesTest, LoadWithNoAreaSelectedTakesAreaZero)
{
    Page *page = melodyPage();
    openAnswer =
        writeFile(QStringLiteral("Lead.ZTN"), melodyFileBytes(QStringLiteral("Saw"), QStringLiteral("On")));
    button(tab.get(), "loadFromFile")->click();
    EXPECT_EQ(tab->pcArea(), 0);
    EXPECT_EQ(shown(page, 0), QStringLiteral("Saw"));
    drain();
    EXPECT_EQ(keyboard->parameter(PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, 0, PS::User, 0, {0}),
              toneNumber(page, PS::Preset, 0));
    EXPECT_EQ(keyboardValue(PS::Melody, PS::User, 0, kyv::PsId::Melody::EditVibratoType),
              QStringLiteral("Saw"));
}

// A refused file leaves the tab as it was and sends nothing: another data version and
// bodies that do not pair one to one with the pages by category are the format message
// with the bare file name; a file that cannot be read or parsed names its path.
TEST_F(ParamEditFilesTest, RefusedFilesChangeNothingAndSendNothing)
{
    struct Case {
        const char *what;
        QList<PS::Category> editors;
        QByteArray bytes;
        bool exists;
        bool bareName;
        QString message;
    };
    const QByteArray good = melodyFileBytes(QStringLiteral("Saw"), QStringLiteral("On"));
    const QList<Case> cases = {
        {"another version",
         {PS::Melody, PS::Tone},
         melodyFileBytes(QStringLiteral("Saw"), QStringLiteral("On"), 77),
         true,
         true,
         QStringLiteral("File Format Error")},
        {"a body without a page", {PS::Melody}, good, true, true, QStringLiteral("File Format Error")},
        {"a page without a body",
         {PS::Melody, PS::Tone, PS::Tone},
         good,
         true,
         true,
         QStringLiteral("File Format Error")},
        {"bodies of other categories",
         {PS::Melody, PS::Drum},
         good,
         true,
         true,
         QStringLiteral("File Format Error")},
        {"not a melody file",
         {PS::Melody, PS::Tone},
         QByteArray("garbage of some length, no header"),
         true,
         true,
         QStringLiteral("File Format Error")},
        {"no such file",
         {PS::Melody, PS::Tone},
         QByteArray(),
         false,
         true,
         QStringLiteral("File Read Error")},
        {"the first body 4 bytes short",
         {PS::Melody, PS::Tone},
         melodyFileWithResizedBodies(-4, 0),
         true,
         true,
         QStringLiteral("File Format Error")},
        {"the second body 4 bytes short",
         {PS::Melody, PS::Tone},
         melodyFileWithResizedBodies(0, -4),
         true,
         true,
         QStringLiteral("File Format Error")},
        {"an empty body",
         {PS::Melody, PS::Tone},
         melodyFileWithResizedBodies(0, -100000),
         true,
         true,
         QStringLiteral("File Format Error")},
        {"a body 4 bytes long",
         {PS::Melody, PS::Tone},
         melodyFileWithResizedBodies(4, 0),
         true,
         true,
         QStringLiteral("File Format Error")},
    };
    int round = 0;
    for (const Case &c : cases) {
        tab = std::make_unique<Tab>();
        Page *page = melodyPage(c.editors);
        const QString name = QStringLiteral("refused%1.ZTN").arg(round++);
        openAnswer = c.exists ? writeFile(name, c.bytes) : folder.filePath(name);
        const QMap<QString, QString> before = container(page, 0)->data();
        boxes.shown.clear();
        clearSent();
        button(tab.get(), "loadFromFile")->click();
        EXPECT_EQ(boxTexts(), QStringList{c.message + QLatin1Char('\n') + (c.bareName ? name : openAnswer)})
            << c.what;
        EXPECT_EQ(container(page, 0)->data(), before) << c.what;
        EXPECT_EQ(tab->pcArea(), -1) << c.what;
        EXPECT_TRUE(messagesSent().isEmpty()) << c.what;
    }
}

// A FIFO, or a link to one, picked as the file: refused as unreadable at once, never
// waited on, and nothing changes or goes to the keyboard.
TEST_F(ParamEditFilesTest, AFifoIsRefusedWithoutWaiting)
{
    const auto fifos =
        zqtest::makeFifoAndLink(QDir(folder.path()), QStringLiteral("pipe.ZTN"), QStringLiteral("link.ZTN"));
    ASSERT_EQ(fifos.size(), 2);
    zqtest::FifoWatchdog watchdog(fifos);
    for (const zqtest::SpecialFile &f : fifos) {
        tab = std::make_unique<Tab>();
        Page *page = melodyPage();
        openAnswer = f.path;
        const QMap<QString, QString> before = container(page, 0)->data();
        boxes.shown.clear();
        clearSent();
        button(tab.get(), "loadFromFile")->click();
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("File Read Error\n") + QFileInfo(f.path).fileName()})
            << f.what;
        EXPECT_EQ(container(page, 0)->data(), before) << f.what;
        EXPECT_TRUE(messagesSent().isEmpty()) << f.what;
    }
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
}

// The Setting tab's settings file: no name field, so the model and the moment name it;
// saved, changed and loaded back, the keyboard holds the file's settings again.
TEST_F(ParamEditFilesTest, SettingTabSavesAndLoadsItsSettingsFile)
{
    namespace SpecId = kyv::PsId::Spec;
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    kyv::ped::gui::ParameterEditorRootWidget root;
    root.initialize();
    root.buildAllTabs();
    auto *setting = root.findChild<ParameterEditorWidget *>(QStringLiteral("tabSpec"));
    auto *spec = root.findChild<kyv::ted::gui::SpecEditorWidget *>();
    ASSERT_NE(spec, nullptr);
    putUserAreaRaw(PS::Spec, 0, {{SpecId::DeviceId, 5u}});

    const QString path = folder.filePath(QStringLiteral("data/ZQ-M4_261215-031245.ZST"));
    saveAnswers = {path};
    button(setting, "saveToFile")->click();
    ASSERT_EQ(saveAsks.size(), 1);
    EXPECT_EQ(saveAsks[0].dir, path);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(spec->container()->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 5u);

    putUserAreaRaw(PS::Spec, 0, {{SpecId::DeviceId, 9u}});
    setting->reloadKeyboardToPc();
    ASSERT_EQ(spec->container()->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 9u);
    openAnswer = path;
    button(setting, "loadFromFile")->click();
    EXPECT_EQ(spec->container()->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 5u);
    drain();
    QObject owner;
    auto *back = new kyv::ted::data::PsDataContainer(PS::Spec, &owner);
    back->unlock();
    kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(back,
                                                                keyboard->areaData(PS::Spec, PS::User, 0));
    EXPECT_EQ(back->getDataAsPsValue(SpecId::DeviceId.id, {}, 0), 5u);
    EXPECT_EQ(boxTexts(), QStringList());
}

// Storing: the sets go to the chosen store area and the tone store area that belongs to
// it; the tab then stands on the store area with what the keyboard holds, unmarked, and
// no kept edits of the old or the new area.
TEST_F(ParamEditFilesTest, StoreWritesTheStoreAreasAndStandsOnThem)
{
    Page *page = melodyPage();
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    edit(page, 0, 2);  // Saw, kept for Store 3 below
    tab->saveToTemp(
        page, kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(PS::Melody, PS::Store, 3));
    edit(page, 1, 1);  // line select on
    ASSERT_TRUE(tab->isParameterEdited());
    const QString oldText = tab->currentAreaString();

    int preselected = -2;
    ModalDialogRunner::setRunnerFor<EditDataSelector>([&preselected](EditDataSelector &dialog) {
        if (auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("dataList")))
            preselected = list->currentIndex().row();
        *dialog.m_data = EditDataSelector::Data{int(PS::Store), int(PS::Melody), 3, QString(), QString()};
        return 1;
    });
    button(tab.get(), "saveToMemory")->click();
    EXPECT_EQ(preselected, 0) << "from a preset the chooser starts on the first store area";

    const QList<int> areas =
        kyv::vyro::data::DataCategory::fromPsId(PS::Melody, 0)->getStoreAreaCorresponding(0, 3);
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(keyboardValue(PS::Melody, PS::Store, quint32(areas[0]), kyv::PsId::Melody::EditVibratoType),
              QStringLiteral("Saw"));
    EXPECT_EQ(keyboardValue(PS::Tone, PS::Store, quint32(areas[1]), kyv::PsId::Tone::LineSelect),
              QStringLiteral("On"));
    EXPECT_EQ(tab->pcMemType(), PS::Store);
    EXPECT_EQ(tab->pcArea(), 3);
    EXPECT_EQ(buttonText(), tab->currentAreaString()) << "no edited mark";
    EXPECT_FALSE(tab->isParameterEdited());
    EXPECT_FALSE(tab->tempStore().contains(oldText));
    EXPECT_FALSE(tab->tempStore().contains(tab->currentAreaString()));
    EXPECT_EQ(shown(page, 0), QStringLiteral("Saw")) << "the keyboard's edit area, received again";
    drain();
    // Choosing the store area loaded the stored sets into the keyboard's edit areas.
    EXPECT_EQ(keyboardValue(PS::Melody, PS::User, 0, kyv::PsId::Melody::EditVibratoType),
              QStringLiteral("Saw"));
    EXPECT_EQ(keyboard->parameter(PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, 0, PS::User, 0, {0}),
              toneNumber(page, PS::Store, 3));
    EXPECT_EQ(boxTexts(), QStringList());

    // Standing on a store area, the chooser starts there.
    ModalDialogRunner::setRunnerFor<EditDataSelector>([&preselected](EditDataSelector &dialog) {
        preselected = dialog.findChild<QTreeWidget *>(QStringLiteral("dataList"))->currentIndex().row();
        return 0;
    });
    const int sessionsBefore = keyboard->sessionEndCount();
    button(tab.get(), "saveToMemory")->click();
    EXPECT_EQ(preselected, 3);
    drain();
    EXPECT_EQ(keyboard->sessionEndCount(), sessionsBefore) << "a cancelled chooser stores nothing";
}

// A file opened into an area, also one just stored to, is an edit of that area: the area
// is marked; a refused file marks nothing.
TEST_F(ParamEditFilesTest, AnOpenedFileMarksTheAreaAsEdited)
{
    melodyPage();
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    ModalDialogRunner::setRunnerFor<EditDataSelector>([](EditDataSelector &dialog) {
        *dialog.m_data = EditDataSelector::Data{int(PS::Store), int(PS::Melody), 6, QString(), QString()};
        return 1;
    });
    button(tab.get(), "saveToMemory")->click();
    ASSERT_EQ(tab->pcMemType(), PS::Store);
    ASSERT_FALSE(tab->isParameterEdited());

    openAnswer = writeFile(QStringLiteral("Old.ZTN"),
                           melodyFileBytes(QStringLiteral("Saw"), QStringLiteral("On"), 0x7777));
    button(tab.get(), "loadFromFile")->click();
    EXPECT_EQ(boxTexts().size(), 1) << "the other version is refused";
    EXPECT_FALSE(tab->isParameterEdited());
    EXPECT_EQ(buttonText(), tab->currentAreaString());

    openAnswer =
        writeFile(QStringLiteral("Lead.ZTN"), melodyFileBytes(QStringLiteral("Saw"), QStringLiteral("On")));
    button(tab.get(), "loadFromFile")->click();
    EXPECT_TRUE(tab->isParameterEdited());
    EXPECT_EQ(buttonText(), QStringLiteral("!") + tab->currentAreaString());
    EXPECT_TRUE(buttonText().contains(QStringLiteral("U:")));
}

TEST_F(ParamEditFilesTest, FailedStoreLeavesTheTabAsItWas)
{
    Page *page = melodyPage();
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    edit(page, 0, 2);
    const QString text = buttonText();
    ModalDialogRunner::setRunnerFor<EditDataSelector>([](EditDataSelector &dialog) {
        *dialog.m_data = EditDataSelector::Data{int(PS::Store), int(PS::Melody), 3, QString(), QString()};
        return 1;
    });
    SimFault reject;
    reject.kind = SimFault::Rjc;
    reject.action = SysEx::SBS;
    keyboard->injectFault(reject);
    button(tab.get(), "saveToMemory")->click();
    EXPECT_EQ(communicationErrors(), 1);
    EXPECT_EQ(tab->pcMemType(), PS::Preset);
    EXPECT_EQ(tab->pcArea(), 1);
    EXPECT_EQ(buttonText(), text);
    EXPECT_TRUE(tab->isParameterEdited());
    EXPECT_EQ(shown(page, 0), QStringLiteral("Saw"));
}

// The keyboard is given its time after a store as the keyboard's answers are waited
// for: the windows stay alive, and nothing of the program (a queued call, a timer) runs
// inside the store; what was posted before it runs once, after it.
TEST_F(ParamEditFilesTest, TheStoresSettleRunsNothingOfTheProgram)
{
    kyv::vyro::gui::WaitingNotifierWindow::setSuppression(false);
    melodyPage();
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 1));
    ModalDialogRunner::setRunnerFor<EditDataSelector>([](EditDataSelector &dialog) {
        *dialog.m_data = EditDataSelector::Data{int(PS::Store), int(PS::Melody), 3, QString(), QString()};
        return 1;
    });
    tab->setStoreSettleWait(60);
    int queuedRuns = 0;
    bool timerRan = false;
    QObject owner;
    QMetaObject::invokeMethod(&owner, [&queuedRuns] { ++queuedRuns; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &owner, [&timerRan] { timerRan = true; });
    button(tab.get(), "saveToMemory")->click();
    EXPECT_EQ(tab->pcMemType(), PS::Store) << "the store did not end";
    EXPECT_EQ(queuedRuns, 0) << "a queued call ran inside the store";
    EXPECT_FALSE(timerRan) << "a timer ran inside the store";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(queuedRuns, 1);
    EXPECT_TRUE(QTest::qWaitFor([&timerRan] { return timerRan; }, 60000));
    EXPECT_EQ(queuedRuns, 1);
    EXPECT_EQ(communicationErrors(), 0);
    kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
}

// Reset of a performance: the keyboard's performance filter is lifted before the area is
// selected again and put back to what it was afterwards.
class ParamEditResetTest : public ParamEditFilesTest
{
protected:
    void SetUp() override
    {
        ParamEditFilesTest::SetUp();
        auto *info = new kyv::vyro::data::PerformanceAreaSwitchInfo;
        info->setWaitBeforeMs(0);
        info->setWaitAfterMs(0);
        patch = makePage(PS::Patch, {PS::Patch}, info);
        tab->initialize(patch);
        // The keyboard shows performance 2 once the program change has gone out.
        keyboard->setParameter(PS::Spec, kyv::PsId::Spec::PatchNumber.id, 2);
        putUserAreaRaw(PS::Patch, 0, {{kyv::PsId::Patch::SgDspSetupNumber, 4u}});
        // Preset 2 as the keyboard holds it: selecting it again loads it.
        putUserAreaRaw(PS::Patch, 2, {{kyv::PsId::Patch::SgDspSetupNumber, 4u}}, PS::Preset);
        keyboard->setParameter(PS::Spec, kyv::PsId::Spec::PatchFilter.id, 6);
        ASSERT_TRUE(tab->onSelectData(PS::Patch, PS::Preset, 2));
        // An edit, and edits kept for this area from before.
        container(patch, 0)->setData(9u, kyv::PsId::Patch::SgDspSetupNumber.id, {}, 0, true);
        areaText = tab->currentAreaString();
        tab->saveToTemp(patch, areaText);
        ASSERT_TRUE(tab->isParameterEdited());
        clearSent();
    }
    // The single-parameter sends and the bulk receives, in order.
    QStringList exchange()
    {
        QStringList out;
        for (const QByteArray &message : messagesSent()) {
            const zqtest::ParamMessage m = zqtest::ParamMessage::parse(message);
            if (m.action == SysEx::IPS)
                out << QStringLiteral("%1:%2=%3").arg(m.category).arg(m.id).arg(m.value);
            else if (message.size() > 5 && static_cast<unsigned char>(message[5]) == SysEx::SBS)
                out << QStringLiteral("bulk");
        }
        out.removeDuplicates();
        return out;
    }
    unsigned int dspNumber() const
    {
        return container(patch, 0)->getDataAsPsValue(kyv::PsId::Patch::SgDspSetupNumber.id, {}, 0);
    }

    Page *patch = nullptr;
    QString areaText;
};

TEST_F(ParamEditResetTest, FilterIsLiftedForTheReselectionAndPutBack)
{
    boxes.answers = {QMessageBox::Yes};
    button(tab.get(), "reset")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Reset Current Data,\nSure?"));
    const QStringList sent = exchange();
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent.first(), QStringLiteral("42:1=0"));
    EXPECT_TRUE(sent.contains(QStringLiteral("bulk")));
    EXPECT_EQ(sent.last(), QStringLiteral("42:1=6"));
    EXPECT_EQ(keyboard->parameter(PS::Spec, kyv::PsId::Spec::PatchFilter.id), 6u);
    EXPECT_EQ(dspNumber(), 4u) << "the keyboard's data again";
    EXPECT_FALSE(tab->isParameterEdited());
    EXPECT_FALSE(tab->tempStore().contains(areaText));
    EXPECT_EQ(communicationErrors(), 0);
}

TEST_F(ParamEditResetTest, DeclinedResetDoesNothing)
{
    boxes.answers = {QMessageBox::No};
    button(tab.get(), "reset")->click();
    EXPECT_TRUE(messagesSent().isEmpty());
    EXPECT_TRUE(tab->isParameterEdited());
    EXPECT_EQ(dspNumber(), 9u);
}

// No answer to the filter question, or a reselection that fails: the edits stay marked
// and kept; a filter that was lifted is put back all the same.
TEST_F(ParamEditResetTest, FailedResetKeepsTheEdits)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        QStringList sent;
    };
    const QList<Case> cases = {
        {"filter not answered",
         [this] {
             SimFault lost;
             lost.kind = SimFault::NoAnswer;
             lost.action = SysEx::IPR;
             keyboard->injectFault(lost);
         },
         {}},
        {"area not switched",
         [this] { keyboard->setBulkSessionEnabled(0); },
         {QStringLiteral("42:1=0"), QStringLiteral("42:1=6")}},
    };
    for (const Case &c : cases) {
        keyboard->clearFaults();
        keyboard->setBulkSessionEnabled(1);
        clearSent();
        boxes.shown.clear();
        c.arrange();
        EXPECT_FALSE(tab->resetData()) << c.what;
        EXPECT_EQ(communicationErrors(), 1) << c.what;
        QStringList filterSends;
        for (const QString &s : exchange()) {
            if (s.startsWith(QStringLiteral("42:")))
                filterSends << s;
        }
        EXPECT_EQ(filterSends, c.sent) << c.what;
        EXPECT_TRUE(tab->isParameterEdited()) << c.what;
        EXPECT_TRUE(tab->tempStore().contains(areaText)) << c.what;
        EXPECT_EQ(dspNumber(), 9u) << c.what;
    }
}

// The hidden exports write each editor page's set, one dialog per page; a cancelled dialog
// skips its page, and each export remembers its own folder.
TEST_F(ParamEditFilesTest, ExportsWriteEachPagesSet)
{
    Page *page = melodyPage();
    edit(page, 0, 2);  // Saw
    QDir(folder.path()).mkpath(QStringLiteral("sets"));
    const QString melodySet = folder.filePath(QStringLiteral("sets/lead.melody"));
    saveAnswers = {melodySet, QString()};
    QMetaObject::invokeMethod(tab.get(), "on_exportToToneEditorFile_clicked");
    ASSERT_EQ(saveAsks.size(), 2);
    EXPECT_EQ(saveAsks[0].caption, QStringLiteral("ExportToToneEditorFile : Melody"));
    EXPECT_EQ(saveAsks[0].filter, QStringLiteral("Melody File (*.melody);;Text (*.txt)"));
    EXPECT_EQ(saveAsks[1].caption, QStringLiteral("ExportToToneEditorFile : Tone"));
    EXPECT_EQ(saveAsks[1].dir, folder.filePath(QStringLiteral("sets")));
    {
        QObject owner;
        auto *back = new kyv::ted::data::PsDataContainer(PS::Melody, &owner);
        back->load(melodySet, QStringLiteral("lead"), PS::User, 0);
        EXPECT_EQ(back->getData(keyOf(kyv::PsId::Melody::EditVibratoType)), QStringLiteral("Saw"));
    }
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("sets"))).entryList(QDir::Files).size(), 1);

    saveAsks.clear();
    const QString source = folder.filePath(QStringLiteral("tone.c"));
    saveAnswers = {QString(), source};
    QMetaObject::invokeMethod(tab.get(), "on_exportToSource_clicked");
    ASSERT_EQ(saveAsks.size(), 2);
    EXPECT_EQ(saveAsks[0].caption, QStringLiteral("ExportToSource : Melody"));
    EXPECT_EQ(saveAsks[0].filter, QStringLiteral("C Source (*.c);;Text (*.txt)"));
    EXPECT_NE(saveAsks[0].dir, folder.filePath(QStringLiteral("sets"))) << "each export has its own folder";
    QFile written(source);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().isEmpty());
    EXPECT_EQ(boxTexts(), QStringList());
}

// A parameter file's body can carry, within the bits of a value, one past its range. The
// export writes the nearest value inside it, as the tone editor shows and sends such a
// set, and a value in range as it stands.
TEST_F(ParamEditFilesTest, ExportToSourceWritesAValueOutOfRangeAsTheNearestInside)
{
    Page *page = melodyPage();
    const uint index =
        PS::PsUtility::stringToId(PS::Tone, QStringLiteral("TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX"));
    {
        QObject owner;
        auto *body = new kyv::ted::data::PsDataContainer(PS::Tone, &owner);
        body->unlock();
        body->setData(15u, index, {0}, 0, false);
        body->setData(5u, index, {1}, 0, false);
        kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(
            container(page, 1), kyv::ted::data::PsAllParameterHandler::psDataToBinary(body));
    }
    ASSERT_EQ(container(page, 1)->getDataAsPsValue(index, {0}, 0), 15u);
    const QString source = folder.filePath(QStringLiteral("tone.c"));
    saveAnswers = {QString(), source};
    QMetaObject::invokeMethod(tab.get(), "on_exportToSource_clicked");
    QFile written(source);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("\n                    8, // parameter_index\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n                    5, // parameter_index\n"))
        << "a value in range as it stands";
    EXPECT_FALSE(text.contains(" 15, // parameter_index"));
    EXPECT_EQ(boxTexts(), QStringList());
}

// A parameter file's body can carry, within the bits of a value, one past its parameter's
// range (15 and 9 where the range ends at 8). The opened set takes the nearest value inside,
// and the keyboard, Save File, Save as User Data and Export to C Source all hold that one
// value; the user is told once, with the file's name.
TEST_F(ParamEditFilesTest, AnOpenedFileWithValuesPastTheirRangesIsFittedEverywhereAndToldOnce)
{
    using kyv::ted::data::PsAllParameterHandler;
    using kyv::ted::data::PsDataContainer;
    Page *page = melodyPage();
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    ASSERT_TRUE(tab->onSelectData(PS::Melody, PS::Preset, 2));
    const uint index =
        PS::PsUtility::stringToId(PS::Tone, QStringLiteral("TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX"));
    // The two index values a Tone body holds, "none" where there is no body.
    const auto indexes = [index](const QByteArray &toneBody) {
        if (toneBody.isEmpty())
            return QStringLiteral("none");
        QObject owner;
        auto *set = new PsDataContainer(PS::Tone, &owner);
        set->unlock();
        PsAllParameterHandler::assignBinaryToPsData(set, toneBody);
        return QStringLiteral("%1 %2").arg(set->getDataAsPsValue(index, {0}, 0)).arg(
            set->getDataAsPsValue(index, {1}, 0));
    };
    const auto newFile = [] {
        return kyv::vyro::data::DataCategory::fromPsId(PS::Melody, 0)
            ->getFileFormatter()
            .dynamicCast<kyv::vyro::file::ZqFile>();
    };
    QByteArray bytes;
    {
        QObject owner;
        auto *melody = new PsDataContainer(PS::Melody, &owner);
        melody->assign({{keyOf(kyv::PsId::Melody::EditVibratoType), QStringLiteral("Saw")}});
        auto *tone = new PsDataContainer(PS::Tone, &owner);
        tone->unlock();
        tone->setData(15u, index, {0}, 0, false);
        tone->setData(9u, index, {1}, 0, false);
        const auto file = newFile();
        file->setDataList({{PS::Tone, PsAllParameterHandler::psDataToBinary(tone)},
                           {PS::Melody, PsAllParameterHandler::psDataToBinary(melody)}});
        ASSERT_EQ(file->save(bytes), kyv::vyro::file::FileError::None);
        ASSERT_EQ(indexes(file->dataList().first().data), QStringLiteral("15 9"));
    }
    openAnswer = writeFile(QStringLiteral("Odd.ZTN"), bytes);
    button(tab.get(), "loadFromFile")->click();
    const QStringList told = boxTexts();
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("Odd.ZTN: 2 value(s)"))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX 15 -> 8")))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX 9 -> 8")));
    EXPECT_EQ(shown(page, 0), QStringLiteral("Saw")) << "a value in range as it stands";
    EXPECT_EQ(indexes(PsAllParameterHandler::psDataToBinary(container(page, 1))), QStringLiteral("8 8")) << "the set";
    drain();
    EXPECT_EQ(indexes(keyboard->areaData(PS::Tone, PS::User, 0)), QStringLiteral("8 8")) << "the keyboard";

    const QString saved = folder.filePath(QStringLiteral("saved.ZTN"));
    saveAnswers = {saved};
    button(tab.get(), "saveToFile")->click();
    {
        const auto file = newFile();
        ASSERT_EQ(file->loadFromFile(saved), kyv::vyro::file::FileError::None);
        QByteArray toneBody;
        for (const kyv::vyro::file::ZqFileBody &body : file->dataList())
            if (body.category == PS::Tone)
                toneBody = body.data;
        EXPECT_EQ(indexes(toneBody), QStringLiteral("8 8")) << "Save File";
    }

    const QString source = folder.filePath(QStringLiteral("tone.c"));
    saveAnswers = {QString(), source};
    QMetaObject::invokeMethod(tab.get(), "on_exportToSource_clicked");
    const QByteArray text = readFile(source);
    EXPECT_EQ(text.count("\n                    8, // parameter_index\n"), 2) << text.toStdString();

    ModalDialogRunner::setRunnerFor<EditDataSelector>([](EditDataSelector &dialog) {
        *dialog.m_data = EditDataSelector::Data{int(PS::Store), int(PS::Melody), 3, QString(), QString()};
        return 1;
    });
    button(tab.get(), "saveToMemory")->click();
    const QList<int> areas =
        kyv::vyro::data::DataCategory::fromPsId(PS::Melody, 0)->getStoreAreaCorresponding(0, 3);
    ASSERT_EQ(areas.size(), 2);
    drain();
    EXPECT_EQ(indexes(keyboard->areaData(PS::Tone, PS::Store, quint32(areas[1]))), QStringLiteral("8 8"))
        << "Save as User Data";
    EXPECT_EQ(boxTexts().size(), 1) << "told once";
}

// An export to a place that cannot be written is the file-write message naming the file,
// not a crash.
TEST_F(ParamEditFilesTest, ExportToAnUnwritablePlaceIsReported)
{
    Page *page = makePage(PS::Melody, {PS::Melody}, new ToneAreaSwitchInfo(PS::Melody));
    tab->initialize(page);
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString set = folder.filePath(QStringLiteral("file/under/a/lead.melody"));
    const QString source = folder.filePath(QStringLiteral("file/under/a/lead.c"));
    saveAnswers = {set, source};
    QMetaObject::invokeMethod(tab.get(), "on_exportToToneEditorFile_clicked");
    QMetaObject::invokeMethod(tab.get(), "on_exportToSource_clicked");
    EXPECT_EQ(boxTexts(),
              (QStringList{QStringLiteral("File Write Error\nlead.melody"),
                           QStringLiteral("File Write Error\nlead.c")}));
}

// An export whose temporary set cannot be made (no usable temporary folder) names the
// export's file, not the temporary's full path.
TEST_F(ParamEditFilesTest, ExportWithoutATemporaryFolderNamesTheExportedFile)
{
    Page *page = makePage(PS::Melody, {PS::Melody}, new ToneAreaSwitchInfo(PS::Melody));
    tab->initialize(page);
    // A file where the temporary folder should be: nothing can be made under it.
    QFile notAFolder(folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder.fileName()));
    saveAnswers = {folder.filePath(QStringLiteral("lead.c"))};
    QMetaObject::invokeMethod(tab.get(), "on_exportToSource_clicked");
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("File Write Error\nlead.c")});
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("lead.c"))));
}

// An export cut by a full disk, while the set it is made from or the source itself is
// written, keeps an earlier export whole and names the export's file; a FIFO, or a link
// to one, where the export should go is refused at once and never opened.
TEST_F(ParamEditFilesTest, ExportToSourceIsWrittenWholeOrNotAtAll)
{
    Page *page = makePage(PS::Melody, {PS::Melody}, new ToneAreaSwitchInfo(PS::Melody));
    tab->initialize(page);
    const QString source = folder.filePath(QStringLiteral("lead.c"));
    saveAnswers = {source};
    QMetaObject::invokeMethod(tab.get(), "on_exportToSource_clicked");
    ASSERT_EQ(boxTexts(), QStringList());
    const QByteArray earlier = readFile(source);
    const QString setCopy = folder.filePath(QStringLiteral("set.melody"));
    container(page, 0)->save(setCopy);
    const qint64 setSize = QFileInfo(setCopy).size();
    ASSERT_LT(setSize + 1, earlier.size()) << "the source is the larger file";
    const struct {
        const char *what;
        qint64 limit;
    } limits[] = {
        {"the set fills the disk", setSize / 2},
        {"the source fills the disk", (setSize + earlier.size()) / 2},
    };
    for (const auto &l : limits) {
        SCOPED_TRACE(l.what);
        boxes.shown.clear();
        edit(page, 0, 2);  // the next export would differ
        saveAnswers = {source};
        {
            zqtest::FileSizeLimit full(rlim_t(l.limit));
            ASSERT_TRUE(full.applied());
            QMetaObject::invokeMethod(tab.get(), "on_exportToSource_clicked");
        }
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("File Write Error\nlead.c")});
        EXPECT_EQ(readFile(source), earlier);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("lead.c"), QStringLiteral("set.melody")}));
    }

    const auto fifos =
        zqtest::makeFifoAndLink(QDir(folder.path()), QStringLiteral("pipe.c"), QStringLiteral("link.c"));
    ASSERT_EQ(fifos.size(), 2);
    for (const zqtest::SpecialFile &fifo : fifos) {
        SCOPED_TRACE(fifo.what);
        boxes.shown.clear();
        // An export that opened the FIFO is let go after the bound, and fails the test.
        zqtest::FifoWatchdog watchdog({fifo});
        saveAnswers = {fifo.path};
        QMetaObject::invokeMethod(tab.get(), "on_exportToSource_clicked");
        watchdog.stop();
        EXPECT_FALSE(watchdog.fired()) << "the export blocked on the FIFO";
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("File Write Error\n") + QFileInfo(fifo.path).fileName()});
    }
    struct stat st;
    EXPECT_TRUE(::lstat(QFile::encodeName(folder.filePath(QStringLiteral("pipe.c"))).constData(), &st) == 0 &&
                S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("link.c"))).isSymLink());
}

// The files a user keeps beside a parameter file or an exported set are theirs: saving
// either removes none of them, whatever their names.
TEST_F(ParamEditFilesTest, SavesKeepTheUsersFilesBesideTheSavedFile)
{
    Page *page = melodyPage();
    playOnKeyboard(page, PS::Preset, 2);
    putUserArea(PS::Melody, 0, {});
    putUserArea(PS::Tone, 0, {});
    const QString song = folder.filePath(QStringLiteral("song.ZTN"));
    const QString lead = folder.filePath(QStringLiteral("lead.melody"));
    const QStringList usersFiles = {
        song + QStringLiteral(".orig01"), song + QStringLiteral(".backup"), song + QStringLiteral(".123456"),
        song + QStringLiteral(".Before"), lead + QStringLiteral(".before"), lead + QStringLiteral(".q1W2e3"),
    };
    for (const QString &path : usersFiles) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }
    saveAnswers = {song};
    button(tab.get(), "saveToFile")->click();
    saveAnswers = {lead, QString()};
    QMetaObject::invokeMethod(tab.get(), "on_exportToToneEditorFile_clicked");
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_TRUE(QFileInfo(song).size() > 0);
    EXPECT_TRUE(QFileInfo(lead).size() > 0);
    for (const QString &path : usersFiles)
        EXPECT_EQ(readFile(path), QByteArray("the user's")) << path.toStdString();
}

// Receive-all reads each page's set from the keyboard one value at a time and writes it
// where the dialog says; a cancelled dialog writes nothing.
TEST_F(ParamEditFilesTest, ReceiveAllWritesOnlyWhereTheDialogAnswers)
{
    Page *page = makePage(PS::Melody, {PS::Melody, PS::Melody}, new ToneAreaSwitchInfo(PS::Melody));
    tab->initialize(page);
    keyboard->setParameter(PS::Melody, kyv::PsId::Melody::EditVibratoType.id, 2);
    const QString path = folder.filePath(QStringLiteral("received.txt"));
    saveAnswers = {QString(), path};
    tab->on_receiveAll_clicked();
    ASSERT_EQ(saveAsks.size(), 2);
    EXPECT_EQ(saveAsks[0].caption, QStringLiteral("Melody"));
    EXPECT_EQ(saveAsks[0].dir, folder.filePath(QStringLiteral("data")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("received.txt")});
    QObject owner;
    auto *back = new kyv::ted::data::PsDataContainer(PS::Melody, &owner);
    back->load(path, QStringLiteral("received"), PS::User, 0);
    EXPECT_EQ(back->getData(keyOf(kyv::PsId::Melody::EditVibratoType)), QStringLiteral("Saw"));
    EXPECT_EQ(boxTexts(), QStringList());
}

// A set the keyboard did not fully give is reported and not written as if it were the
// keyboard's; the next page goes on.
TEST_F(ParamEditFilesTest, ReceiveAllWritesNoSetTheKeyboardLeftUnanswered)
{
    Page *page = makePage(PS::Melody, {PS::Melody, PS::Melody}, new ToneAreaSwitchInfo(PS::Melody));
    tab->initialize(page);
    SimFault lost;
    lost.kind = SimFault::NoAnswer;
    lost.action = SysEx::IPR;
    lost.skip = 3;
    keyboard->injectFault(lost);
    const QString path = folder.filePath(QStringLiteral("second.txt"));
    saveAnswers = {path};
    tab->on_receiveAll_clicked();
    EXPECT_EQ(communicationErrors(), 1);
    ASSERT_EQ(saveAsks.size(), 1) << "only the fully received set is offered";
    EXPECT_TRUE(QFileInfo::exists(path));
}
