// The oscillators of the Parameter Edit synth page: their tabs per oscillator kind, the
// split UI number list read once from the model's files, and the reload that shows a
// stored UI number the list lacks through the stored split number.
#include "../../editor/editortesthelpers.h"

#include "paramedit/syntheditorwidgetforpublish.h"
#include "paramedit/synthoscsplituinumberdelegate.h"
#include "paramedit/synthoscunitwidgetforpublish.h"
#include "paramedit/variantconverter.h"

#include "base/keyboardinfo.h"
#include "base/mx851info.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "editor/editorpartscombobox.h"
#include "editor/editorscopedguards.h"
#include "editors/synth/synthenvelopeeditorwidget.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/detachabletabwidget.h"

#include <QBuffer>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SynthOscSplitUiNumberDelegate;
using kyv::ted::gui::SynthOscUnitWidgetForPublish;
namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;

namespace {

// Answers one fixed number, whatever it is asked.
class PublishOscFixedConverter : public kyv::VariantConverter
{
public:
    // Lets a test pick the exact number the converter gives back, a negative one included, so that
    // reloadSplitNumberWidget's handling of an answer it cannot place can be reached directly.
    explicit PublishOscFixedConverter(qint64 answer)
        : m_answer(answer)
    {
    }
    // Ignores its argument and wraps the stored number, so every call gives the same answer.
    QVariant execute(QVariant) override { return QVariant(m_answer); }

private:
    qint64 m_answer;
};

// Each test gets a fresh unlocked Synth container and a page attached to it. The page is set up in
// the same order the Tone tab uses: data first, then list items, initialize, then the publish
// setup.
class PublishSynthOscTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        // The split lists are read for the model set here, so it is set before the page and its
        // delegates are built.
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        container = std::make_unique<PsDataContainer>(PS::Synth);
        container->unlock();
        page = std::make_unique<kyv::ted::gui::SynthEditorWidgetForPublish>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        page->setupForPublish();
        // Sends made while the page was being built are dropped, so sendCount() in a test counts
        // only what that test does.
        clearSent();
    }
    // The page goes first because it points at the container. The model is put back so that a test
    // that switches it, as the table test does to mx851, cannot change the tests that follow.
    void TearDown() override
    {
        page.reset();
        container.reset();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        EditorKeyboardTest::TearDown();
    }
    // Goes through oscUnit(), which the late-tabs test also uses to make a unit. qobject_cast
    // gives nullptr if the unit is not the publish kind, which the first test asserts against.
    SynthOscUnitWidgetForPublish *osc(int n) const
    {
        return qobject_cast<SynthOscUnitWidgetForPublish *>(page->oscUnit(n));
    }
    // Looked up by object name, so this returns nullptr if the unit has no child called
    // "splitNumber".
    kyv::ted::gui::EditorPartsComboBox *splitBox(int n) const
    {
        return osc(n)->findChild<kyv::ted::gui::EditorPartsComboBox *>(QStringLiteral("splitNumber"));
    }
    QStringList tabTitles(int n) const
    {
        QStringList titles;
        for (int i = 0; i < osc(n)->tabWidget()->count(); ++i)
            titles << osc(n)->tabWidget()->tabText(i);
        return titles;
    }
    // The write runs under a SendSuppression on the container, which the tests rely on so that
    // setup values never show up in sendCount().
    void storeQuietly(unsigned value, PS::ParamId id, unsigned short oscillator)
    {
        kyv::ted::gui::SendSuppression quiet(container.get());
        container->setData(value, id.id, {oscillator}, 0, false);
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<kyv::ted::gui::SynthEditorWidgetForPublish> page;
};

}  // namespace

TEST_F(PublishSynthOscTest, EachOscillatorKindHasItsTabsAndSplitList)
{
    // For each oscillator index: the expected tab titles in order, whether the split box is
    // visible, the label text to check (nullptr skips the check), and the number of split items.
    const struct {
        int osc;
        QStringList tabs;
        bool splitShown;
        const char *label;
        int items;
    } cases[] = {
        {0, {"Pitch", "Filter", "Amp", "Etc"}, true, nullptr, 766},
        {1, {"Pitch", "Filter", "Amp", "Etc"}, true, nullptr, 766},
        {2, {"Pitch", "Filter", "Amp"}, true, nullptr, 2046},
        {3, {"Pitch", "Filter", "Amp"}, true, nullptr, 2046},
        {4, {"Pitch", "Filter", "Amp", "Etc"}, false, nullptr, 0},
        {5, {"Filter", "Amp"}, true, "Noise Type", 14},
    };
    // The list has six slots. Each unit is reached below through osc(), not through this list.
    ASSERT_EQ(page->oscUnits().size(), 6);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.osc);
        ASSERT_NE(osc(c.osc), nullptr);
        EXPECT_EQ(tabTitles(c.osc), c.tabs);
        // The ID is built from the 1-based number, so oscillator 0 must carry "SynthOsc1Edit" and
        // oscillator 5 "SynthOsc6Edit".
        EXPECT_EQ(osc(c.osc)->tabWidget()->property("ID").toString(), QStringLiteral("SynthOsc%1Edit").arg(c.osc + 1));
        auto *box = splitBox(c.osc);
        // isVisibleTo judges visibility relative to the unit, so it works before the page is ever
        // shown. Only oscillator 4's box is hidden.
        EXPECT_EQ(box->isVisibleTo(osc(c.osc)), c.splitShown);
        // Oscillator 4 has 0 items, which matches nameLists having no entry for 4 in the next
        // test.
        EXPECT_EQ(box->count(), c.items);
        // The list is bound to the UI number except on EXT; the old three controls never.
        EXPECT_EQ(box->property("PSID").isValid(), c.osc != 4);
        if (c.osc != 4) {
            // The bound PSID must be the UI number parameter's id, not the split number's.
            EXPECT_EQ(box->property("PSID").toUInt(), SynthId::OscSplitUiNumber.id);
        }
        // Each of these five must exist and be hidden. The presence assert comes first, so a
        // renamed child fails by name instead of crashing on a null pointer.
        for (const char *hidden : {"splitWaveSelect", "type", "pitchEnvelope", "filterEnvelope", "ampEnvelope"}) {
            QWidget *w = osc(c.osc)->findChild<QWidget *>(QString::fromLatin1(hidden));
            ASSERT_NE(w, nullptr) << hidden;
            EXPECT_FALSE(w->isVisibleTo(osc(c.osc))) << hidden;
        }
        EXPECT_FALSE(osc(c.osc)->findChild<QWidget *>(QStringLiteral("splitWaveSelect"))->property("PSID").isValid());
        EXPECT_FALSE(osc(c.osc)->findChild<QWidget *>(QStringLiteral("type"))->property("PSID").isValid());
        // Only the case that names a label (oscillator 5) has its label text checked.
        if (c.label) {
            auto *label = osc(c.osc)->findChild<QLabel *>(QStringLiteral("splitNumberLabel"));
            EXPECT_EQ(label->text(), QString::fromLatin1(c.label));
        }
    }
    // The two oscillators of a kind offer the same names.
    for (int i = 0; i < 766; i += 97)
        EXPECT_EQ(splitBox(0)->itemText(i), splitBox(1)->itemText(i));
    // Index 2045 is the last item of the 2046-item list, so both copies of that list reach the
    // same final name.
    EXPECT_EQ(splitBox(2)->itemText(2045), splitBox(3)->itemText(2045));
    // The envelope editors sit on the tabs, no longer windows of their own.
    EXPECT_FALSE(osc(0)->pitchEnvelopeEditor()->isWindow());
    // Tab 0 is "Pitch", so the pitch envelope editor must be somewhere beneath it.
    EXPECT_TRUE(osc(0)->tabWidget()->widget(0)->isAncestorOf(osc(0)->pitchEnvelopeEditor()));
}

// The tables are static members read once. Every delegate shares them, whatever model is connected
// later.
TEST_F(PublishSynthOscTest, TheTablesAreReadOnceFromTheModelsFiles)
{
    const QStringList synthNames = SynthOscSplitUiNumberDelegate::nameLists().value(0);
    ASSERT_EQ(synthNames.size(), 766);
    EXPECT_EQ(synthNames.first(), QStringLiteral("Sin Wave"));
    EXPECT_EQ(SynthOscSplitUiNumberDelegate::uiNumberLists().value(2).first(), 781u);
    EXPECT_EQ(SynthOscSplitUiNumberDelegate::nameLists().value(2).first(), QStringLiteral("St.GrPno-Lt1"));
    EXPECT_EQ(SynthOscSplitUiNumberDelegate::nameLists().value(5).first(), QStringLiteral("White Noise"));
    EXPECT_FALSE(SynthOscSplitUiNumberDelegate::nameLists().contains(4));
    // waveOrSplits is looked up with 2 and 781, the first number of list 2, so these keys pair a
    // list index with a UI number.
    const SynthOscSplitUiNumberDelegate::OscKey sin(0, 2);
    EXPECT_EQ(SynthOscSplitUiNumberDelegate::actualNumbers().value(sin), 18u);
    EXPECT_EQ(SynthOscSplitUiNumberDelegate::types().value(sin), 1u);
    EXPECT_EQ(SynthOscSplitUiNumberDelegate::waveOrSplits().value({2, 781}), 0u);
    // The reload test below depends on this pair: a stored split 874 is shown as UI number 1956.
    EXPECT_EQ(SynthOscSplitUiNumberDelegate::splitReverseHash().value(874), 1956u);
    EXPECT_EQ(SynthOscSplitUiNumberDelegate::splitReverseHash().size(), 1451);

    // Another model connected later: the lists already read stay.
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx851Info();
    // This delegate is built after the switch to mx851, yet it gets the lists already read,
    // because the static tables are not filled again.
    SynthOscSplitUiNumberDelegate fresh;
    // Block {1} picks list 1. Block {4} picks the list that does not exist, and an empty block
    // picks none, so both give empty string lists.
    fresh.setMode(container.get(), {1}, 0);
    EXPECT_EQ(fresh.getStringList(), synthNames);
    EXPECT_EQ(fresh.getPsValueList().size(), 766);
    fresh.setMode(container.get(), {4}, 0);
    EXPECT_TRUE(fresh.getStringList().isEmpty());
    fresh.setMode(container.get(), {}, 0);
    EXPECT_TRUE(fresh.getStringList().isEmpty());
}

TEST_F(PublishSynthOscTest, BlankAndShortLinesAreSkipped)
{
    // Six lines: a full row, an empty line, spaces only, a row of only three fields, a CRLF row
    // with an empty name, and a lone number. Only the first and the fifth survive.
    QByteArray splits("1\tSin Wave\t17\t0\t1\n\n   \n5\tShort\t3\n6\t\t7\t1\t0\r\n9");
    QBuffer splitFile(&splits);
    ASSERT_TRUE(splitFile.open(QIODevice::ReadOnly));
    const auto rows = SynthOscSplitUiNumberDelegate::readSplitRows(&splitFile);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).name, QStringLiteral("Sin Wave"));
    EXPECT_EQ(rows.at(1).uiNumber, 6u);
    EXPECT_EQ(rows.at(1).name, QString()) << "an empty name field is kept";
    // The members of the second row pin which tab-separated field each one is taken from.
    EXPECT_EQ(rows.at(1).splitNumber, 7u);
    EXPECT_EQ(rows.at(1).waveOrSplit, 0u);

    // "3 767" is kept, the empty line and the lone "874" are skipped, and "874 1956" is kept with
    // its trailing CR dropped, so there are two pairs.
    QByteArray reverse("3\t767\n\n874\n874\t1956\r\n");
    QBuffer reverseFile(&reverse);
    ASSERT_TRUE(reverseFile.open(QIODevice::ReadOnly));
    const auto pairs = SynthOscSplitUiNumberDelegate::readReversePairs(&reverseFile);
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs.at(1), qMakePair(874u, 1956u));
}

TEST_F(PublishSynthOscTest, AStoredNumberInTheListReloadsWithoutAWrite)
{
    // 781 is the first entry of oscillator 2's list, so the box can select it directly.
    storeQuietly(781, SynthId::OscSplitUiNumber, 2);
    page->reload();
    EXPECT_EQ(splitBox(2)->currentText(), QStringLiteral("St.GrPno-Lt1"));

    // Also outside a page reload, with the container open.
    const auto before = container->data();
    // qOverload<>() is needed because changed is overloaded; the spy listens to the parameterless
    // signal.
    QSignalSpy changes(container.get(), qOverload<>(&PsDataContainer::changed));
    // reloadWidget on the box alone, which is the path taken after a linked edit, must also
    // neither write nor send when the number is in the list.
    osc(2)->reloadWidget(splitBox(2));
    EXPECT_EQ(splitBox(2)->currentText(), QStringLiteral("St.GrPno-Lt1"));
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(sendCount(), 0);
}

TEST_F(PublishSynthOscTest, ANumberNotOfferedShowsTheStoredSplitsUiNumber)
{
    // PCM1 holds a UI number its list lacks and split number 874.
    storeQuietly(5, SynthId::OscSplitUiNumber, 2);
    storeQuietly(874, SynthId::OscSplitNumber, 2);
    const auto before = container->data();
    // A page reload only displays the item for 1956. The container keeps 5 and nothing is sent.
    page->reload();
    EXPECT_EQ(splitBox(2)->currentText(), QStringLiteral("Shamisen 3"));
    EXPECT_EQ(container->data(), before) << "a page reload only shows";
    EXPECT_EQ(sendCount(), 0);

    // Reloaded outside a page reload (after a linked edit), the shown number is kept.
    osc(2)->reloadWidget(splitBox(2));
    // Outside a page reload the number on display is written back as the UI number, with exactly
    // one send.
    EXPECT_EQ(container->getDataAsPsValue(SynthId::OscSplitUiNumber.id, {2}, 0), 1956u);
    EXPECT_EQ(sendCount(), 1);
}

TEST_F(PublishSynthOscTest, AConverterWithoutAnAnswerSelectsTheFirstItem)
{
    const struct {
        const char *what;
        qint64 answer;
    } cases[] = {
        {"negative answer", -1},
        // A UI number of the synth oscillators' list, which PCM1 does not offer: its
        // decimal text must not be taken for a list position.
        {"another kind's number", 3},
    };
    // Each case stores 5 again and clears the sends, so each one counts its own single send.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        storeQuietly(5, SynthId::OscSplitUiNumber, 2);
        clearSent();
        PublishOscFixedConverter converter(c.answer);
        // The display text is "5", the block is 2, and the split and UI ids are given in that
        // order. Whatever the converter answers, the first item, 781, is selected, stored and sent
        // once.
        SynthOscUnitWidgetForPublish::reloadSplitNumberWidget(QStringLiteral("5"), container.get(), splitBox(2), 2,
                                                              SynthId::OscSplitNumber.id,
                                                              SynthId::OscSplitUiNumber.id, &converter);
        EXPECT_EQ(splitBox(2)->currentIndex(), 0);
        EXPECT_EQ(container->getDataAsPsValue(SynthId::OscSplitUiNumber.id, {2}, 0), 781u);
        EXPECT_EQ(sendCount(), 1);
    }
}
