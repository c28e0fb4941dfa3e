// The drum and melody tone pages of the Parameter Edit page: the drum instrument list read
// once from the model's resource, the melody page's bindings and its two depth dials that
// start at 64, and the companion tone page's controls placed in each page's tone box.
#include "../../editor/editortesthelpers.h"

#include "paramedit/drumeditorwidgetforpublish.h"
#include "paramedit/melodyeditorwidgetforpublish.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "editor/editorpartsdial2.h"
#include "editor/lookupcombobox.h"
#include "editors/tone/toneeditorwidget.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QBuffer>
#include <QDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "formchild.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsItemStringTable;
using kyv::ted::gui::DrumEditorWidgetForPublish;
using kyv::ted::gui::MelodyEditorWidgetForPublish;
namespace PS = kyv::vyro::sysex::PS;
namespace PsId = kyv::PsId;

namespace {

// The connectable model, but with its per-model resources in a folder that does not
// exist: anything read from there comes back empty.
class PublishToneNoResourcesModel : public kyv::vyro::data::Mx852Info
{
public:
    // Only the model number differs; every other answer comes from Mx852Info unchanged.
    QString mxNumber() const override { return QStringLiteral("999"); }
};

class PublishTonePagesTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        // The string table is one shared instance. It is initialized before any page is built, so
        // the pages fill it through their own setup.
        PsItemStringTable::s_instance.initialize();
    }
    void TearDown() override
    {
        // The drum test points the global model at a local object. Putting mx852 back here keeps a
        // later test from reaching a model that no longer exists.
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        EditorKeyboardTest::TearDown();
    }
    // The caller owns the container through the reference. Each caller declares the container
    // before the page, so the page is destroyed first. Sends made while the page was built are
    // cleared.
    template<class Page>
    std::unique_ptr<Page> build(PS::Category category, std::unique_ptr<PsDataContainer> &container)
    {
        container = std::make_unique<PsDataContainer>(category);
        container->unlock();
        auto page = std::make_unique<Page>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        page->setupForPublish();
        clearSent();
        return page;
    }
    static QStringList instruments() { return PsItemStringTable::s_instance.getList(instKey()); }
    // The key names the drum instrument split number parameter; getList and getPsValueList take
    // the same key.
    static PsItemStringTable::Key instKey() { return {PS::Drum, PsId::Drum::InstrumentsSplitsNumber.id}; }
};

}  // namespace

TEST_F(PublishTonePagesTest, TheDrumInstrumentsComeFromTheModelsListOnce)
{
    std::unique_ptr<PsDataContainer> container;
    auto page = build<DrumEditorWidgetForPublish>(PS::Drum, container);
    const QStringList names = instruments();
    ASSERT_EQ(names.size(), 756);
    EXPECT_EQ(names.first(), QStringLiteral("Blank Inst"));
    EXPECT_EQ(names.at(1), QStringLiteral("Std1 Kick1-L"));
    EXPECT_EQ(names.last(), QStringLiteral("UserWaveR-5"));
    const QList<unsigned> numbers = PsItemStringTable::s_instance.getPsValueList(instKey());
    // The number list runs parallel to the name list: "Std1 Kick1-L" at index 1 is number 81, and
    // the last name is 724.
    EXPECT_EQ(numbers.at(1), 81u);
    EXPECT_EQ(numbers.last(), 724u);
    // A split stores the instrument's number, not its position in the list.
    EXPECT_EQ(container->stringToPsValue(QStringLiteral("Std1 Kick1-M"),
                                         PsId::Drum::InstrumentsSplitsNumber.id, {0, 0}, 0),
              82u);

    // A later drum page, even with a model whose list cannot be read, keeps the list.
    const PublishToneNoResourcesModel noResources;
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = &noResources;
    std::unique_ptr<PsDataContainer> second;
    // Building this second drum page must not empty the list already read, even though this
    // model's folder yields nothing.
    auto later = build<DrumEditorWidgetForPublish>(PS::Drum, second);
    EXPECT_EQ(instruments(), names);
    // The later page is destroyed while the model it was built under still exists.
    later.reset();
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
}

TEST_F(PublishTonePagesTest, InstrumentLinesWithoutANameAreSkipped)
{
    // Six lines: a named row, an empty line, "81" alone, spaces only, a named CRLF row, and "724"
    // with only a tab after it. The CR is dropped from the fourth line's name.
    QByteArray text("0\tBlank Inst\n\n81\n  \n82\tStd1 Kick1-M\r\n724\t\n");
    QBuffer file(&text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto rows = DrumEditorWidgetForPublish::readInstrumentRows(&file);
    // The blank lines, the number alone and the number with only a tab after it.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), qMakePair(0u, QStringLiteral("Blank Inst")));
    EXPECT_EQ(rows.at(1), qMakePair(82u, QStringLiteral("Std1 Kick1-M")));
}

TEST_F(PublishTonePagesTest, TheMelodyPageBindsTwelveMelodyValues)
{
    std::unique_ptr<PsDataContainer> container;
    auto page = build<MelodyEditorWidgetForPublish>(PS::Melody, container);
    // The comparison keeps order, so these ids must come out of boundParts() in exactly this
    // sequence.
    const QList<unsigned> expected{23, 24, 25, 26, 27, 28, 29, 30, 32, 12, 14, 15};
    QList<unsigned> bound;
    for (const auto &row : page->boundParts()) {
        EXPECT_EQ(row.row.id.category, PS::Melody);
        // Melody values carry no block, unlike the per-oscillator synth values.
        EXPECT_TRUE(row.row.block.isEmpty());
        EXPECT_TRUE(row.connected);
        bound.append(row.row.id.id);
    }
    EXPECT_EQ(bound, expected);
    auto *type = formChild<kyv::ted::gui::LookupComboBox>(page, "vibType");
    QStringList types;
    for (int i = 0; i < type->count(); ++i)
        types << type->itemText(i);
    // Exactly four types, in this order.
    EXPECT_EQ(types, QStringList({"Sine", "Triangle", "Saw", "Square"}));

    // One turn of a dial is one message to the keyboard.
    formChild<kyv::ted::gui::EditorPartsDial2>(page, "atkTime")->setValue(70);
    // The turned value lands in the container as 70, and it is sent once.
    EXPECT_EQ(container->getDataAsPsValue(PsId::Melody::EditAttackTime.id, {}, 0), 70u);
    EXPECT_EQ(sendCount(), 1);
}

TEST_F(PublishTonePagesTest, TheMelodyDepthDialsStartAtSixtyFour)
{
    std::unique_ptr<PsDataContainer> container;
    auto page = build<MelodyEditorWidgetForPublish>(PS::Melody, container);
    // Each dial comes with its expected minimum and display offset; all three share a maximum of
    // 127.
    const struct {
        const char *name;
        kyv::ted::gui::EditorPartsDial2 *dial;
        int minimum;
        int offset;
    } cases[] = {
        {"mod depth", formChild<kyv::ted::gui::EditorPartsDial2>(page, "vibModDepth"), 64, 64},
        {"after depth", formChild<kyv::ted::gui::EditorPartsDial2>(page, "vibAfterDepth"), 64, 64},
        {"rise", formChild<kyv::ted::gui::EditorPartsDial2>(page, "vibAutoRise"), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dial->minimum(), c.minimum);
        EXPECT_EQ(c.dial->maximum(), 127);
        EXPECT_EQ(c.dial->displayOffset(), c.offset);
        // Asking for 0 must leave the dial at its minimum: 64 for the two depths and 0 for rise.
        c.dial->setValue(0);
        EXPECT_EQ(c.dial->value(), c.minimum) << "cannot be turned below its minimum";
    }
    // After the attempt to turn the mod depth to 0, the container holds 64.
    EXPECT_EQ(container->getDataAsPsValue(PsId::Melody::LfoVibModDepth.id, {}, 0), 64u);
}

TEST_F(PublishTonePagesTest, TheToneBoxHoldsTheTonePagesCommonControls)
{
    std::unique_ptr<PsDataContainer> drumContainer;
    auto drum = build<DrumEditorWidgetForPublish>(PS::Drum, drumContainer);
    std::unique_ptr<PsDataContainer> melodyContainer;
    auto melody = build<MelodyEditorWidgetForPublish>(PS::Melody, melodyContainer);
    // Both pages are held through the mixin pointer, so one loop checks assignToneEditorWidget on
    // each.
    const struct {
        const char *what;
        kyv::ted::gui::TimbreEditorWidgetForPublishMixin *page;
        QWidget *toneBase;
    } cases[] = {
        {"drum", drum.get(), drum->toneBase()},
        {"melody", melody.get(), formChild<QGroupBox>(melody, "toneBase")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A second tone page replaces the first one's layout.
        for (int round = 0; round < 2; ++round) {
            // A new tone page on each round, destroyed at the end of the round. Round 2 therefore
            // checks that assigning again leaves a single item in the box.
            kyv::ted::gui::ToneEditorWidget tone;
            c.page->assignToneEditorWidget(&tone);
            EXPECT_TRUE(c.toneBase->isAncestorOf(tone.commonBase()));
            auto *column = qobject_cast<QVBoxLayout *>(c.toneBase->layout());
            ASSERT_NE(column, nullptr);
            // The column must have no margins, and only one item even on the second round: the
            // earlier layout was replaced, not added to.
            EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
            EXPECT_EQ(column->count(), 1);
            // The common part is given back to its tone page before that page is destroyed, so the
            // next round starts with an empty tone box.
            tone.commonBase()->setParent(&tone);
        }
    }
}

TEST_F(PublishTonePagesTest, GrabOfTheMelodyAndDrumPagesForALook)
{
    // The picture is written only when ZQ_GRAB_DIR names a folder.
    const QString folder = qEnvironmentVariable("ZQ_GRAB_DIR");
    // Declared before the container and the page, so it is destroyed after them.
    kyv::ted::gui::ToneEditorWidget tone;
    std::unique_ptr<PsDataContainer> container;
    auto melody = build<MelodyEditorWidgetForPublish>(PS::Melody, container);
    melody->assignToneEditorWidget(&tone);
    melody->reload();
    melody->show();
    // "Sine" is the first of the four types, shown after a reload with no stored value.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(melody, "vibType")->currentText(),
              QStringLiteral("Sine"));
    if (!folder.isEmpty()) {
        EXPECT_TRUE(melody->grab().save(QDir(folder).filePath(QStringLiteral("melody.png"))));
    }
    // The common part goes back to the tone page before the page and the tone are destroyed.
    tone.commonBase()->setParent(&tone);
}
