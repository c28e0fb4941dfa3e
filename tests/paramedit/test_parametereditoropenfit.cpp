// Open File on the tabs the root builds, with files whose values sit inside their bits
// but name nothing the pages can show: an algorithm the keyboard lacks, a rotary-switch
// target past the algorithm's parameters, tones that do not exist. The page, the
// keyboard, a saved file and the notice must tell one story, with nothing on stderr.
// Part 1's tone holds one story with the Tone tab too, also when the keyboard is the one
// that names a tone this model does not have.
#include "parameditortesthelpers.h"
#include "stderrcapture.h"

#include "catalogue/psutility.h"
#include "editor/editdataselector.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/mixer/mixereditorwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "files/zqfile.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/patcheditorwidgetforpublish.h"
#include "paramedit/patchpartunitwidgetforpublish.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/modaldialogrunner.h"
#include "ui/savefilenamegetter.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using kyv::ped::gui::ParameterEditorPage;
using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;

namespace {

// One raw value of a set: its parameter by name, its block and element.
struct OpenFitValue {
    PS::Category category;
    const char *name;
    QVector<unsigned short> block;
    unsigned int index;
    unsigned int raw;
};

class ParamEditOpenFitTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        for (PS::Category category : {PS::Patch, PS::Melody, PS::Synth, PS::Drum, PS::Tone, PS::Dsp})
            putUserAreaRaw(category, 0, {});
        makeRoot();
        ASSERT_FALSE(HasFatalFailure());
        ParameterEditorWidget::setOpenDialog(
            [this](QWidget *, const QString &, const QString &, const QString &) { return openAnswer; });
        kyv::vyro::etc::SaveFileNameGetter::setDialog([this](QWidget *, const QString &, const QString &,
                                                             const QString &, QString *,
                                                             QFileDialog::Options) { return saveAnswer; });
    }
    void TearDown() override
    {
        ParameterEditorWidget::setOpenDialog({});
        kyv::vyro::etc::SaveFileNameGetter::setDialog({});
        kyv::vyro::gui::ModalDialogRunner::setRunnerFor<kyv::ped::gui::EditDataSelector>({});
        root.reset();
        ParamEditTabTest::TearDown();
    }

    // A new Parameter Edit page, every tab built, with nothing selected, and a
    // performance switch and a store without the pauses a real keyboard needs.
    void makeRoot()
    {
        root.reset();
        root = std::make_unique<ParameterEditorRootWidget>();
        root->initialize();
        root->buildAllTabs();
        auto *info = qobject_cast<kyv::vyro::data::PerformanceAreaSwitchInfo *>(
            qobject_cast<ParameterEditorPage *>(tabOf("tabPatch")->pages()->widget(0))->m_areaSwitchInfo);
        ASSERT_TRUE(info);
        info->setWaitBeforeMs(0);
        info->setWaitAfterMs(0);
        tabOf("tabPatch")->setStoreSettleWait(0);
    }

    ParameterEditorWidget *tabOf(const char *name) const
    {
        return root->findChild<ParameterEditorWidget *>(QLatin1String(name));
    }
    static unsigned int idOf(PS::Category category, const char *name)
    {
        return PS::PsUtility::stringToId(category, QLatin1String(name));
    }
    // A raw value of a packed set.
    static unsigned int rawIn(const QByteArray &body, const OpenFitValue &value)
    {
        QObject owner;
        auto *set = new PsDataContainer(value.category, &owner);
        set->unlock();
        PsAllParameterHandler::assignBinaryToPsData(set, body);
        return set->getDataAsPsValue(idOf(value.category, value.name), value.block, value.index);
    }
    // The body of `category` in a data file's bytes.
    static QByteArray bodyIn(PS::Category fileCategory, PS::Category category, const QByteArray &bytes)
    {
        const QSharedPointer<kyv::vyro::file::ZqFile> file =
            ParameterEditorRootWidget::getLoadedZqfFile(fileCategory, bytes);
        if (!file)
            return {};
        for (const kyv::vyro::file::ZqFileBody &body : file->dataList())
            if (body.category == category)
                return body.data;
        return {};
    }
    // A data file of `fileCategory` holding one body per category of `bodies`, each the
    // empty set with the planted raw values.
    QString writeFile(const QString &name, PS::Category fileCategory, const QList<PS::Category> &bodies,
                      const QList<OpenFitValue> &planted)
    {
        QObject owner;
        QList<kyv::vyro::file::ZqFileBody> list;
        for (PS::Category category : bodies) {
            auto *set = new PsDataContainer(category, &owner);
            set->unlock();
            for (const OpenFitValue &value : planted)
                if (value.category == category)
                    set->setData(value.raw, idOf(category, value.name), value.block, value.index, false);
            list.append({category, PsAllParameterHandler::psDataToBinary(set)});
        }
        const auto file = kyv::vyro::data::DataCategory::fromPsId(fileCategory, 0)
                              ->getFileFormatter()
                              .dynamicCast<kyv::vyro::file::ZqFile>();
        file->setDataList(list);
        QByteArray bytes;
        EXPECT_EQ(file->save(bytes), kyv::vyro::file::FileError::None);
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What a combo box of a page shows, by its object name.
    static QString comboText(QWidget *page, const char *name)
    {
        auto *box = page ? page->findChild<QComboBox *>(QLatin1String(name)) : nullptr;
        return box ? box->currentText() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    kyv::ted::gui::ToneEditorWidget *melodyTonePage() const
    {
        return qobject_cast<kyv::ted::gui::ToneEditorWidget *>(tabOf("tabTone")->getEditorWidget(PS::Tone));
    }
    QWidget *dspPage() const { return tabOf("tabDsp")->getEditorWidget(PS::Dsp); }
    QWidget *zone(int part) const { return root->patchEditorWidget()->partUnits().value(part); }

    // Part 1's tone as each holder has it: the keyboard's edit performance and the kind of
    // its edit tone, the Tone tab's area and its tone set's kind, Zone 1's set and button,
    // the Mixer's set. `expected` is the one tone all of them must hold.
    void expectOneTone(unsigned int expected, const char *when)
    {
        SCOPED_TRACE(when);
        const uint toneId = kyv::PsId::Patch::SgPartToneNum.id;
        const uint kindId = kyv::PsId::Tone::TimbreType.id;
        const kyv::vyro::data::ToneAreaSwitchInfo info;
        PS::Category timbre = PS::NoCategory;
        bool preset = false;
        unsigned int area = 0;
        info.toneNumToMemTypeAndArea(expected, &timbre, &preset, &area);
        const PS::MemType memType = preset ? PS::Preset : PS::Store;
        // The kind the keyboard gives the tone's edit set (melody 0, solo synth 5).
        const unsigned int kind = timbre == PS::Synth ? 5u : 0u;

        EXPECT_EQ(keyboard->parameter(PS::Patch, toneId, 0, PS::User, 0, {0}), expected) << "the keyboard";
        EXPECT_EQ(keyboard->parameter(PS::Tone, kindId, 0, PS::User, 0, {}), kind)
            << "the keyboard's edit tone";
        ParameterEditorWidget *tone = tabOf("tabTone");
        EXPECT_EQ(tone->pcCategory(), timbre) << "the Tone tab";
        EXPECT_EQ(tone->pcMemType(), memType) << "the Tone tab";
        EXPECT_EQ(tone->pcArea(), int(area)) << "the Tone tab";
        if (kyv::ted::gui::EditorWidgetBase *toneSet = tone->getEditorWidget(PS::Tone)) {
            EXPECT_EQ(toneSet->container()->getDataAsPsValue(kindId, {}, 0), kind)
                << "the Tone tab's tone set";
        }
        EXPECT_EQ(root->patchEditorWidget()->container()->getDataAsPsValue(toneId, {0}, 0), expected)
            << "Zone 1";
        auto *button = zone(0)->findChild<QToolButton *>(QStringLiteral("toneSelect"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text().section(QLatin1Char('\n'), 0, 0).toStdString(),
                  kyv::ped::gui::EditDataSelector::getDataSelectorButtonText(timbre, memType, int(area))
                      .first.toStdString())
            << "Zone 1's button";
        EXPECT_EQ(root->mixerEditorWidget()->container()->getDataAsPsValue(toneId, {0}, 0), expected)
            << "the Mixer";
    }
    // The values of part 1's tone the computer sent since the last clear.
    QList<unsigned int> part1TonesSent()
    {
        QList<unsigned int> out;
        for (const zqtest::ParamMessage &m : sentParams()) {
            if (m.is(kyv::vyro::sysex::IPS, PS::Patch, kyv::PsId::Patch::SgPartToneNum.id) &&
                m.blocks[0] == 0)
                out << m.value;
        }
        return out;
    }
    // The notices shown once the work in hand is done (they wait for the event loop).
    QStringList noticesAfterTheWork(bool oneExpected)
    {
        drain();
        if (oneExpected) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !boxes.shown.isEmpty(); }, 60000)) << "no notice came";
        }
        QCoreApplication::processEvents();
        return boxes.texts();
    }

    QTemporaryDir folder;
    QString openAnswer;
    QString saveAnswer;
    std::unique_ptr<ParameterEditorRootWidget> root;
};

}  // namespace

// Each file holds values inside their bits that name nothing the page can show. After
// Open File the page shows one item, and the set, the keyboard's edit area and a file
// saved afterwards hold the value of that item; the value reached the keyboard in the
// whole set, not again on its own. One warning names the file and the values; no
// communication error is shown, and nothing is written to stderr.
TEST_F(ParamEditOpenFitTest, ValuesThePageCannotShowAreFittedEverywhereAndTold)
{
    struct Expected {
        OpenFitValue value;  // raw: what every holder holds afterwards
        std::function<QString()> shown;
        QString shownText;
    };
    struct Case {
        const char *what;
        const char *tab;
        PS::Category select;  // the tab's data, preset area 1
        PS::Category fileCategory;
        QList<PS::Category> bodies;
        QList<OpenFitValue> planted;
        QList<Expected> expected;
        QStringList told;  // parts of the one notice
        int sentAlone = 0;  // messages of the expected values beside the whole set; -1: any
    };
    const auto toneDsp = [this] { return static_cast<QWidget *>(melodyTonePage()->dspEditor()); };
    const QList<Case> cases = {
        {"a tone's algorithm the keyboard lacks",
         "tabTone",
         PS::Melody,
         PS::Melody,
         {PS::Tone, PS::Melody},
         {{PS::Tone, "TONE_DSP_ALGORITHM", {}, 0, 8474}},
         {{{PS::Tone, "TONE_DSP_ALGORITHM", {}, 0, 10}, [&] { return comboText(toneDsp(), "algorithm"); },
           QStringLiteral("Delay")}},
         {QStringLiteral("TONE_DSP_ALGORITHM 8474 -> Delay (with its default parameters)")}},
        {"a tone's rotary target past its algorithm's parameters",
         "tabTone",
         PS::Melody,
         PS::Melody,
         {PS::Tone, PS::Melody},
         {{PS::Tone, "TONE_DSP_ALGORITHM", {}, 0, 10},
          {PS::Tone, "TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX", {1}, 0, 8}},
         {{{PS::Tone, "TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX", {1}, 0, 0},
           [&] { return comboText(toneDsp(), "rotarySwTarget"); },
           QStringLiteral("OFF")},
          {{PS::Tone, "TONE_DSP_ALGORITHM", {}, 0, 10}, [&] { return comboText(toneDsp(), "algorithm"); },
           QStringLiteral("Delay")}},
         {QStringLiteral("TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX 8 -> OFF")}},
        {"a DSP's algorithm the keyboard lacks and a target past the parameters",
         "tabDsp",
         PS::Dsp,
         PS::Dsp,
         {PS::Dsp},
         {{PS::Dsp, "DSP_DSP_ALGORITHM", {}, 0, 8474}, {PS::Dsp, "DSP_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX", {1}, 0, 8}},
         {{{PS::Dsp, "DSP_DSP_ALGORITHM", {}, 0, 10}, [&] { return comboText(dspPage(), "algorithm"); },
           QStringLiteral("Delay")},
          {{PS::Dsp, "DSP_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX", {1}, 0, 0},
           [&] { return comboText(dspPage(), "rotarySwTarget"); },
           QStringLiteral("OFF")}},
         {QStringLiteral("DSP_DSP_ALGORITHM 8474 -> Delay (with its default parameters)"),
          QStringLiteral("DSP_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX 8 -> OFF")}},
        {"a performance's tones that do not exist",
         "tabPatch",
         PS::Patch,
         PS::Patch,
         {PS::Patch},
         {{PS::Patch, "PATCH_SG_PART_TONE_NUM", {0}, 0, 700},
          {PS::Patch, "PATCH_SG_PART_TONE_NUM", {1}, 0, 425},
          {PS::Patch, "PATCH_SG_PART_TONE_NUM", {3}, 0, 16383}},
         {{{PS::Patch, "PATCH_SG_PART_TONE_NUM", {0}, 0, 0}, [&] { return comboText(zone(0), "tone"); },
           QStringLiteral("0")},
          {{PS::Patch, "PATCH_SG_PART_TONE_NUM", {1}, 0, 0}, [&] { return comboText(zone(1), "tone"); },
           QStringLiteral("0")},
          {{PS::Patch, "PATCH_SG_PART_TONE_NUM", {3}, 0, 0}, [&] { return comboText(zone(3), "tone"); },
           QStringLiteral("0")}},
         {QStringLiteral("PATCH_SG_PART_TONE_NUM (part 1) 700 -> 0"),
          QStringLiteral("PATCH_SG_PART_TONE_NUM (part 2) 425 -> 0"),
          QStringLiteral("PATCH_SG_PART_TONE_NUM (part 4) 16383 -> 0")},
         -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ParameterEditorWidget *tab = tabOf(c.tab);
        ASSERT_TRUE(tab->onSelectData(c.select, PS::Preset, 1));
        QCoreApplication::processEvents();
        boxes.shown.clear();
        const QString extension =
            kyv::vyro::data::DataCategory::fromPsId(c.fileCategory, 0)->fileExtension();
        openAnswer = writeFile(QStringLiteral("Odd") + extension, c.fileCategory, c.bodies, c.planted);
        clearSent();
        {
            zqtest::StderrCapture quiet;
            tab->findChild<QToolButton *>(QStringLiteral("loadFromFile"))->click();
            QCoreApplication::processEvents();
            drain();
            EXPECT_EQ(quiet.text().toStdString(), std::string());
        }
        EXPECT_EQ(communicationErrors(), 0);
        const QStringList told = boxes.texts();
        EXPECT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        const QString notice = told.value(0);
        EXPECT_TRUE(notice.startsWith(QStringLiteral("Odd") + extension + QLatin1Char(':'))) << notice.toStdString();
        for (const QString &part : c.told)
            EXPECT_TRUE(notice.contains(part)) << notice.toStdString() << " lacks " << part.toStdString();
        // No message carried a planted value other than as it was fitted; the DSP values
        // went out in the whole set only (a part's tone also switches the Tone tab).
        int alone = 0;
        int unfitted = 0;
        for (const zqtest::ParamMessage &m : sentParams()) {
            for (const Expected &e : c.expected) {
                if (!m.is(kyv::vyro::sysex::IPS, e.value.category, idOf(e.value.category, e.value.name)) ||
                    m.blocks[0] != (e.value.block.isEmpty() ? 0u : e.value.block.first()))
                    continue;
                ++alone;
                unfitted += m.value != e.value.raw ? 1 : 0;
            }
        }
        EXPECT_EQ(unfitted, 0);
        if (c.sentAlone >= 0) {
            EXPECT_EQ(alone, c.sentAlone);
        }

        for (const Expected &e : c.expected) {
            SCOPED_TRACE(e.value.name);
            EXPECT_EQ(e.shown().toStdString(), e.shownText.toStdString());
            PsDataContainer *set = tab->getEditorWidget(e.value.category)->container();
            EXPECT_EQ(set->getDataAsPsValue(idOf(e.value.category, e.value.name), e.value.block, e.value.index),
                      e.value.raw)
                << "the set";
            EXPECT_EQ(rawIn(keyboard->areaData(e.value.category, PS::User, quint32(set->number())), e.value), e.value.raw)
                << "the keyboard";
        }

        saveAnswer = folder.filePath(QStringLiteral("saved") + extension);
        boxes.shown.clear();
        {
            zqtest::StderrCapture quiet;
            tab->findChild<QToolButton *>(QStringLiteral("saveToFile"))->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(quiet.text().toStdString(), std::string());
        }
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')).toStdString(), std::string());
        const QByteArray saved = readAll(saveAnswer);
        for (const Expected &e : c.expected)
            EXPECT_EQ(rawIn(bodyIn(c.fileCategory, e.value.category, saved), e.value), e.value.raw)
                << "Save File, " << e.value.name;
    }
}

// The program's own empty files hold nothing a page cannot show: they open without a
// notice, without a communication error and without a word on stderr.
TEST_F(ParamEditOpenFitTest, TheProgramsOwnFilesOpenWithoutANotice)
{
    struct Case {
        const char *tab;
        PS::Category select;
    };
    const Case cases[] = {
        {"tabTone", PS::Melody}, {"tabTone", PS::Synth}, {"tabTone", PS::Drum}, {"tabDsp", PS::Dsp},
        {"tabPatch", PS::Patch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.select));
        ParameterEditorWidget *tab = tabOf(c.tab);
        ASSERT_TRUE(tab->onSelectData(c.select, PS::Preset, 1));
        QCoreApplication::processEvents();
        boxes.shown.clear();
        const kyv::vyro::data::DataCategory *data = kyv::vyro::data::DataCategory::fromPsId(c.select, 0);
        openAnswer = folder.filePath(QStringLiteral("Untitled") + data->fileExtension());
        QFile out(openAnswer);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data->emptyData(0));
        out.close();
        zqtest::StderrCapture quiet;
        tab->findChild<QToolButton *>(QStringLiteral("loadFromFile"))->click();
        QCoreApplication::processEvents();
        drain();
        EXPECT_EQ(quiet.text().toStdString(), std::string());
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')).toStdString(), std::string());
    }
}

// Open File of a performance, then Save as User Data: whatever part 1 played before (a
// melody tone, a solo-synth tone like the default one, nothing chosen yet), the
// keyboard, the Tone tab, Zone 1, the Mixer and the stored performance end on the file's
// part-1 tone, or on the default tone when the model lacks the file's, and no other
// tone is ever sent for part 1 on the way.
TEST_F(ParamEditOpenFitTest, AnOpenedPerformancesPartOneToneIsTheOneToneBeforeAndAfterASaveAsUserData)
{
    const uint toneId = kyv::PsId::Patch::SgPartToneNum.id;
    struct Case {
        const char *what;
        int before;  // part 1's tone of the performance chosen before the open; -1: none chosen
        unsigned int inFile;
        unsigned int expected;
    };
    const Case cases[] = {
        {"a tone the model lacks, after a melody tone", 100, 700, 0},
        {"a tone the model lacks, after a solo-synth tone", 7, 700, 0},
        {"a tone the model lacks, nothing chosen before", -1, 700, 0},
        {"a melody tone, after another", 100, 150, 150},
        {"a solo-synth tone, after a melody tone", 100, 5, 5},
    };
    kyv::vyro::gui::ModalDialogRunner::setRunnerFor<kyv::ped::gui::EditDataSelector>(
        [](kyv::ped::gui::EditDataSelector &dialog) {
            *dialog.m_data = kyv::ped::gui::EditDataSelector::Data{int(PS::Store), int(PS::Patch), 3,
                                                                   QString(), QString()};
            return 1;
        });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeRoot();
        ASSERT_FALSE(HasFatalFailure());
        ParameterEditorWidget *patch = tabOf("tabPatch");
        if (c.before >= 0) {
            keyboard->setParameter(PS::Patch, toneId, unsigned(c.before), 0, PS::User, 0, {0});
            ASSERT_TRUE(patch->onSelectData(PS::Patch, PS::Preset, 1));
            expectOneTone(unsigned(c.before), "chosen before");
        }
        const bool fitted = c.inFile != c.expected;
        openAnswer = writeFile(QStringLiteral("Odd.ZPF"), PS::Patch, {PS::Patch},
                               {{PS::Patch, "PATCH_SG_PART_TONE_NUM", {0}, 0, c.inFile}});
        boxes.shown.clear();
        clearSent();
        {
            zqtest::StderrCapture quiet;
            patch->findChild<QToolButton *>(QStringLiteral("loadFromFile"))->click();
            const QStringList told = noticesAfterTheWork(fitted);
            EXPECT_EQ(quiet.text().toStdString(), std::string());
            EXPECT_EQ(told.size(), fitted ? 1 : 0) << told.join(QLatin1Char('|')).toStdString();
            if (fitted) {
                EXPECT_TRUE(told.value(0).startsWith(QStringLiteral("Odd.ZPF:")));
                EXPECT_TRUE(
                    told.value(0).contains(QStringLiteral("PATCH_SG_PART_TONE_NUM (part 1) 700 -> 0")))
                    << told.value(0).toStdString();
            }
        }
        expectOneTone(c.expected, "opened");

        boxes.shown.clear();
        patch->findChild<QToolButton *>(QStringLiteral("saveToMemory"))->click();
        // The area switch of the reselection and what follows it run before the store
        // returns; the keyboard is waited for, and any notice made on the way with it.
        EXPECT_EQ(noticesAfterTheWork(false).join(QLatin1Char('|')).toStdString(), std::string());
        EXPECT_EQ(communicationErrors(), 0);
        expectOneTone(c.expected, "stored");
        EXPECT_EQ(patch->pcMemType(), PS::Store);
        EXPECT_EQ(patch->pcArea(), 3);
        EXPECT_EQ(rawIn(keyboard->areaData(PS::Patch, PS::Store, 3),
                        {PS::Patch, "PATCH_SG_PART_TONE_NUM", {0}, 0, 0}),
                  c.expected)
            << "the stored performance";

        const QList<unsigned int> sent = part1TonesSent();
        EXPECT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.count(c.expected), sent.size())
            << "part 1's tones sent since the open: " << ::testing::PrintToString(sent);
    }
}

// Part 1's tone as the keyboard gives it names a tone this model does not have: the page
// cannot show it and the Tone tab has no area for it. However it arrives (a performance
// chosen, a Receive on the Performance or Mixer tab, the Tone tab taking the keyboard's
// tone), it becomes the default tone as Open File fits it: on the page, on the keyboard
// and on the Tone tab, told once in the words Open File uses, without a communication
// error or a word on stderr, and no other tone is sent for part 1.
TEST_F(ParamEditOpenFitTest, PartOnesToneTheModelLacksFromTheKeyboardIsFittedEverywhereAndTold)
{
    const uint toneId = kyv::PsId::Patch::SgPartToneNum.id;
    struct Case {
        const char *what;
        std::function<void()> receive;
    };
    const QList<Case> cases = {
        {"a performance chosen", [this] { tabOf("tabPatch")->onSelectData(PS::Patch, PS::Preset, 2); }},
        {"the Performance tab's Receive", [this] { tabOf("tabPatch")->reloadKeyboardToPc(); }},
        {"the Mixer tab's Receive",
         [this] { tabOf("tabMixer")->findChild<QToolButton *>(QStringLiteral("reloadData"))->click(); }},
        {"the Tone tab taking the keyboard's tone",
         [this] { tabOf("tabTone")->selectDataByKeyboardCurrent(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeRoot();
        ASSERT_FALSE(HasFatalFailure());
        // Part 1 plays a melody tone, on every page.
        keyboard->setParameter(PS::Patch, toneId, 100, 0, PS::User, 0, {0});
        ASSERT_TRUE(tabOf("tabPatch")->onSelectData(PS::Patch, PS::Preset, 1));
        expectOneTone(100, "before");
        // Then the keyboard's edit performance plays tone 700.
        keyboard->setParameter(PS::Patch, toneId, 700, 0, PS::User, 0, {0});
        boxes.shown.clear();
        clearSent();
        QStringList told;
        {
            zqtest::StderrCapture quiet;
            c.receive();
            told = noticesAfterTheWork(true);
            EXPECT_EQ(quiet.text().toStdString(), std::string());
        }
        EXPECT_EQ(communicationErrors(), 0);
        EXPECT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(told.value(0).toStdString(),
                  "ZQ-M4: 1 value(s) named what this keyboard or page does not have and were set to what the "
                  "page shows: PATCH_SG_PART_TONE_NUM (part 1) 700 -> 0.");
        expectOneTone(0, "received");
        const QList<unsigned int> sent = part1TonesSent();
        EXPECT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.count(0u), sent.size()) << ::testing::PrintToString(sent);
    }
}
