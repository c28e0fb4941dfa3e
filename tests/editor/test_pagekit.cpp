// The page kit: every registered page's binding table checked against the catalogue,
// the scoped guards under a thrown QString, undo across a rebuilt unit, and the store
// rules pages rely on (a declined store, a synchronizer without a container).
#include "bindingcheck.h"
#include "editortesthelpers.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartscombobox.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartshidden.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorscopedguards.h"
#include "editor/simplefader.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QAbstractSlider>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace PS = kyv::vyro::sysex::PS;
namespace PsId = kyv::PsId;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsItemStringTable;
using kyv::ted::gui::EditorPartsComboBox;
using kyv::ted::gui::EditorPartsDial2;
using kyv::ted::gui::EditorPartsHidden;
using kyv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kyv::ted::gui::EditorPartsMixin;
using kyv::ted::gui::EditorWidgetBase;
using kyv::ted::gui::UndoBuffer;

namespace pagekittest {

// One melody split, as a unit: its parameters have one block level of eight.
class PageKitSplitUnit : public EditorWidgetBase
{
    Q_OBJECT

public:
    // The split number becomes the single block number of each row, so split 0 and split 1 bind
    // different values of the same two parameters.
    explicit PageKitSplitUnit(unsigned short split = 0, QWidget *parent = nullptr)
        : EditorWidgetBase(parent)
        , m_split(split)
        , velocityLow(new EditorPartsDial2(this))
        , velocityHigh(new EditorPartsDial2(this))
    {
        velocityLow->setObjectName(QStringLiteral("velocityLow"));
        velocityHigh->setObjectName(QStringLiteral("velocityHigh"));
    }
    Category category() const override { return PS::Melody; }
    void initialize() override
    {
        // Each row gives the part, its typed parameter id, the block numbers and the element
        // index. The block is {m_split} because these parameters have one block level.
        setupParts({
            {velocityLow, PsId::Melody::MelodySplitsVelocityRangeLow, {m_split}, 0},
            {velocityHigh, PsId::Melody::MelodySplitsVelocityRangeHigh, {m_split}, 0},
        });
    }

    unsigned short m_split;
    EditorPartsDial2 *velocityLow;
    EditorPartsDial2 *velocityHigh;
};

// A page written as every page is: parts from its form, one binding table, units.
class PageKitMelodyPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    // The parts are made here but bound only in initialize(), so the page exists before any
    // container is given to it.
    explicit PageKitMelodyPage(QWidget *parent = nullptr)
        : EditorWidgetBase(parent)
        , vibratoType(new EditorPartsComboBox(this))
        , vibratoDepth(new EditorPartsDial2(this))
        , dco(new EditorPartsIlluminatedSwitchButton(this))
    {
        vibratoType->setObjectName(QStringLiteral("vibratoType"));
        vibratoDepth->setObjectName(QStringLiteral("vibratoDepth"));
        dco->setObjectName(QStringLiteral("dco"));
    }
    Category category() const override { return PS::Melody; }
    void initialize() override
    {
        setupParts({
            {vibratoType, PsId::Melody::EditVibratoType, {}, 0},
            {vibratoDepth, PsId::Melody::EditVibratoDepth, {}, 0},
            {dco, PsId::Melody::DcoNumber, {}, 0},
        });
        // Split units 0 and 1 become sub-units in that order. The test relies on this order when
        // it takes the second unit and expects its key to start with "1".
        for (unsigned short split = 0; split < 2; ++split)
            initializeSubUnit(new PageKitSplitUnit(split, this));
    }

    EditorPartsComboBox *vibratoType;
    EditorPartsDial2 *vibratoDepth;
    EditorPartsIlluminatedSwitchButton *dco;
};

// Registration puts the page into EditorPageRegistry::entries(), which the binding checks walk.
ZQ_REGISTER_EDITOR_PAGE(PageKitMelodyPage)

// A unit that can be made alone, listed as a unit of the page that builds it.
class PageKitHostedUnit : public EditorWidgetBase
{
    Q_OBJECT

public:
    using EditorWidgetBase::EditorWidgetBase;
    Category category() const override { return PS::Melody; }
    void initialize() override
    {
        // The dial is made and bound in one row, with no member pointing to it, so its binding is
        // seen only through boundParts().
        setupParts({{new EditorPartsDial2(this), PsId::Melody::EditVibratoSpeed, {}, 0}});
    }
};

class PageKitHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    using EditorWidgetBase::EditorWidgetBase;
    Category category() const override { return PS::Melody; }
    // The host page binds no row of its own: its only row comes from the hosted unit.
    void initialize() override { initializeSubUnit(new PageKitHostedUnit(this)); }
};

// Registering the page makes it visible to the binding checks, which also reach its unit through
// initialize().
ZQ_REGISTER_EDITOR_PAGE(PageKitHostPage)
ZQ_REGISTER_EDITOR_UNIT_OF(PageKitHostedUnit, PageKitHostPage)

// A page that leaves a unit for its first show, as a tab not shown yet; the unit binds
// what the test gives it.
class PageKitLatePage : public EditorWidgetBase
{
    Q_OBJECT

public:
    using EditorWidgetBase::EditorWidgetBase;
    Category category() const override { return PS::Melody; }
    void initialize() override
    {
        // Together with the late unit's one row, this makes the two bound rows that the late-unit
        // test counts.
        setupParts({{new EditorPartsDial2(this), PsId::Melody::EditVibratoDepth, {}, 0}});
    }
    // The late unit is made at most once: a second call returns at once. The binding check calls
    // this, as the late-unit test's non-null check of late shows.
    void makeLateUnits() override
    {
        if (late)
            return;
        late = new zqtest::TestPage(PS::Melody, this);
        // bindLate is copied into the unit before initializeSubUnit runs it, so the test must set
        // bindLate before the check builds the page.
        late->onInitialize = bindLate;
        initializeSubUnit(late);
    }

    std::function<void(zqtest::TestPage *)> bindLate;
    zqtest::TestPage *late = nullptr;
};

}  // namespace pagekittest

namespace {

// The pages and listed units this program registers.
QStringList pageKitProgramPages()
{
    // PageKitLatePage is not registered, so it is absent here. The tests compare this list with
    // the names checkRegisteredPages reports having checked.
    return {QStringLiteral("PageKitHostPage"), QStringLiteral("PageKitHostedUnit"),
            QStringLiteral("PageKitMelodyPage")};
}

}  // namespace

// The lists the program installs at start-up, for the pages' list parts.
class PageKitBindingTest : public ::testing::Test
{
protected:
    // Each test starts with the program's lists installed, so a list row such as vibratoType finds
    // its items, four of them.
    void SetUp() override { PsItemStringTable::s_instance.initialize(); }

    zqtest::ProcessStateGuard guard;
};

TEST_F(PageKitBindingTest, EveryRegisteredPageBindsParametersOfItsCategory)
{
    QStringList checked;
    // checkRegisteredPages returns one text per fault and fills checked with every page and listed
    // unit it went through.
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine(pageKitProgramPages()));
    bool sampleRegistered = false;
    // The registry is searched directly as well, so the test fails if the melody page is missing
    // even when the checked list matches.
    for (const auto &entry : kyv::ted::gui::EditorPageRegistry::entries())
        sampleRegistered |= entry.className == QStringLiteral("PageKitMelodyPage");
    EXPECT_TRUE(sampleRegistered);
}

TEST_F(PageKitBindingTest, AListedUnitIsCheckedThroughItsPageAndCounted)
{
    QStringList checked;
    EXPECT_TRUE(zqtest::checkRegisteredPages(&checked).isEmpty());
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine(pageKitProgramPages()))
        << "the melody page, the host page and its unit";
    QString pageOfUnit;
    // A listed unit's registry entry names the page that builds it in pageClassName.
    for (const auto &entry : kyv::ted::gui::EditorPageRegistry::entries())
        if (entry.className == QStringLiteral("PageKitHostedUnit"))
            pageOfUnit = entry.pageClassName;
    EXPECT_EQ(pageOfUnit, QStringLiteral("PageKitHostPage"));
    // Made alone, the unit binds its own row.
    for (const auto &entry : kyv::ted::gui::EditorPageRegistry::entries())
        if (entry.className == QStringLiteral("PageKitHostedUnit")) {
            PsDataContainer container(PS::Melody);
            // entry.make() builds the unit on its own, with no page around it. It binds its single
            // vibrato-speed dial against a fresh melody container.
            std::unique_ptr<EditorWidgetBase> unit = entry.make();
            EXPECT_TRUE(zqtest::buildAndCheckPage(unit.get(), &container).isEmpty());
            EXPECT_EQ(unit->boundParts().size(), 1);
        }
}

TEST_F(PageKitBindingTest, TheTableBindsEachRowAsTheOneRowFormDoes)
{
    PsDataContainer container(PS::Melody);
    pagekittest::PageKitMelodyPage page;
    // buildAndCheckPage returns fault texts, and an empty list means every row of the page and its
    // units bound.
    ASSERT_TRUE(zqtest::buildAndCheckPage(&page, &container).isEmpty());
    // Only the page's own three rows are counted here; the two split units keep their rows apart.
    ASSERT_EQ(page.boundParts().size(), 3);
    EXPECT_EQ(page.vibratoDepth->property("PSID").toUInt(), PsId::Melody::EditVibratoDepth.id);
    // A key joins the block numbers, the parameter's name and the index with bars. No block gives
    // an empty first field, and the second split unit's block {1} gives "1" there.
    EXPECT_EQ(page.getPsKeyFromParts(page.vibratoType), QStringLiteral("|MELODY_EDIT_VIBRATO_TYPE|0"));
    EXPECT_EQ(page.vibratoType->count(), 4);
    ASSERT_EQ(page.subUnits().size(), 2);
    EXPECT_EQ(page.getPsKeyFromParts(
                  static_cast<pagekittest::PageKitSplitUnit *>(page.subUnits().at(1))->velocityHigh),
              QStringLiteral("1|MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH|0"));
    // Each bound part has its change signal connected, so edits reach the store.
    for (const EditorWidgetBase::BoundPart &bound : page.boundParts())
        EXPECT_TRUE(bound.connected);
}

TEST_F(PageKitBindingTest, ARowsConversionAndScaleApplyToEveryStoreAndShow)
{
    // Stored = shown + 100, read from the dial's own position.
    static const EditorWidgetBase::ValueConversion plusHundred{
        [](QWidget *part, const QString &) {
            return QString::number(static_cast<QAbstractSlider *>(part)->value() + 100);
        },
        [](const QString &stored) { return QString::number(stored.toInt() - 100); }};
    // The scale's fields are minimum, maximum, display offset and default. The dial spans -10 to
    // 10 and starts at 0.
    static const EditorWidgetBase::DialScale scale{-10, 10, 0, 0};
    PsDataContainer container(PS::Melody);
    container.unlock();
    zqtest::TestPage page(PS::Melody);
    auto *dial = new EditorPartsDial2(&page);
    auto *plain = new EditorPartsDial2(&page);
    // onInitialize runs when initialize() is called, after setPsData, so the rows bind against
    // this container.
    page.onInitialize = [&](zqtest::TestPage *self) {
        self->setupParts({
            {.part = dial, .id = PsId::Melody::EditVibratoDepth, .conversion = &plusHundred, .scale = &scale},
            {plain, PsId::Melody::EditVibratoSpeed, {}, 0},
        });
    };
    page.setPsData(&container);
    page.initialize();
    EXPECT_EQ(dial->minimum(), -10);
    EXPECT_EQ(dial->maximum(), 10);
    EXPECT_EQ(dial->value(), 0) << "the scale's default";
    const QString key = page.getPsKeyFromParts(dial);
    // The parameter's default is "64". Setting up the scale neither stores its own default nor
    // overwrites this one.
    const QString stored = container.defaultPsString(key);
    ASSERT_EQ(stored, QStringLiteral("64"));
    EXPECT_EQ(container.getData(key), stored) << "setting the scale up stores nothing";

    // The steps run in order on one dial and container. An edit to 5 stores 5 + 100 = 105. A
    // reload of "93" shows 93 - 100 = -7. Undo restores "64", and 64 - 100 = -36 is held at the
    // scale's minimum, -10.
    const struct {
        const char *name;
        std::function<void()> act;
        QString stored;
        int shown;
    } steps[] = {
        {"an edit stores the converted position", [&] { dial->setValue(5); }, QStringLiteral("105"), 5},
        {"a reload shows the converted value",
         [&] {
             container.setData(key, QStringLiteral("93"));
             page.reload();
         },
         QStringLiteral("93"), -7},
        {"undo puts back the value before the edit, shown converted within the scale",
         [&] { page.undoCurrentData(); }, stored, -10},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(container.getData(key), step.stored);
        EXPECT_EQ(dial->value(), step.shown);
    }
    // The unconverted dial stores its own number after a move of one.
    plain->setValue(plain->value() + 1);
    EXPECT_EQ(container.getData(page.getPsKeyFromParts(plain)), QString::number(plain->value()))
        << "a row without a conversion stores what it shows";
}

TEST_F(PageKitBindingTest, ARowsRangeNarrowsTheDialAndKeepsTheParametersDefault)
{
    // Stored = shown + 100, as a half-scale dial over a wider parameter would convert.
    static const EditorWidgetBase::ValueConversion plusHundred{
        [](QWidget *part, const QString &) {
            return QString::number(static_cast<QAbstractSlider *>(part)->value() + 100);
        },
        [](const QString &stored) { return QString::number(stored.toInt() - 100); }};
    // The range's fields are minimum, maximum and display offset. Unlike a scale, it sets no
    // default of its own.
    static const EditorWidgetBase::DialRange range{-20, 20, 5};
    PsDataContainer container(PS::Melody);
    container.unlock();
    zqtest::TestPage page(PS::Melody);
    auto *dial = new EditorPartsDial2(&page);
    page.onInitialize = [&](zqtest::TestPage *self) {
        self->setupParts({{.part = dial,
                           .id = PsId::Melody::EditVibratoDepth,
                           .conversion = &plusHundred,
                           .range = &range}});
    };
    page.setPsData(&container);
    // The key is built directly from category, id, no blocks and index 0, the same key the page
    // would produce for this row.
    const QString key = PsDataContainer::getKey(PS::Melody, PsId::Melody::EditVibratoDepth.id, {}, 0);
    // "93" is stored before initialize(), so the range's set-up can be seen to leave it unchanged
    // and not show it yet.
    container.setData(key, QStringLiteral("93"));
    page.initialize();
    EXPECT_EQ(dial->minimum(), -20);
    EXPECT_EQ(dial->maximum(), 20);
    EXPECT_EQ(dial->displayOffset(), 5);
    EXPECT_EQ(dial->value(), 5) << "the dial rests at its zero until the stored value is shown";
    EXPECT_EQ(dial->defaultValue(), 64) << "the parameter's default stays the dial's";
    EXPECT_EQ(container.getData(key), QStringLiteral("93")) << "setting the range up stores nothing";

    // Reload shows 93 - 100 = -7. Moving the dial to 20 stores 120, and undo brings back "93" and
    // -7.
    page.reload();
    EXPECT_EQ(dial->value(), -7);
    dial->setValue(20);
    EXPECT_EQ(container.getData(key), QStringLiteral("120"));
    page.undoCurrentData();
    EXPECT_EQ(container.getData(key), QStringLiteral("93"));
    EXPECT_EQ(dial->value(), -7);
}

TEST_F(PageKitBindingTest, AFadersScaleOrRangeIsSetWhenItsRowIsBound)
{
    // A pair's second fader takes its own scale from the row too.
    static const EditorWidgetBase::PairConversion sum{
        [](const QString &first, const QString &second) {
            return QString::number(first.toInt() + second.toInt());
        },
        [](const QString &stored, QString &first, QString &second) {
            first = QString::number(stored.toInt() - 1);
            second = QStringLiteral("1");
        }};
    // This scale gives minimum 2, maximum 90, display offset 10 and default 12, so a fader set up
    // with it rests at 12.
    static const EditorWidgetBase::DialScale scale{2, 90, 10, 12};
    static const EditorWidgetBase::DialScale secondScale{0, 3, 1, 1};
    static const EditorWidgetBase::DialRange range{0, 100, 5};
    // The scale case takes all four values from the scale. The range case takes 0 to 100 and
    // offset 5 from the range, keeps the parameter's default of 64, and rests at its offset, 5.
    const struct {
        const char *name;
        const EditorWidgetBase::DialScale *scale;
        const EditorWidgetBase::DialRange *range;
        quint64 minimum, maximum, displayOffset, defaultValue, value;
    } cases[] = {
        {"a scale: its range, zero and default", &scale, nullptr, 2, 90, 10, 12, 12},
        {"a range: the parameter's default, resting at its zero", nullptr, &range, 0, 100, 5, 64, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PsDataContainer container(PS::Melody);
        container.unlock();
        zqtest::TestPage page(PS::Melody);
        // Each case makes fresh faders parented to its own page, so they go with the page at the
        // end of the iteration.
        auto *fader = new SimpleFader(&page);
        auto *coarse = new SimpleFader(&page);
        auto *fine = new SimpleFader(&page);
        // The second row pairs coarse with fine under the sum conversion, and fine gets
        // secondScale: maximum 3 and default 1.
        page.onInitialize = [&](zqtest::TestPage *self) {
            self->setupParts({
                {.part = fader, .id = PsId::Melody::EditVibratoDepth, .scale = c.scale, .range = c.range},
                {.part = coarse,
                 .id = PsId::Melody::EditVibratoSpeed,
                 .scale = &scale,
                 .second = fine,
                 .pair = &sum,
                 .secondScale = &secondScale},
            });
        };
        const QString key = PsDataContainer::getKey(PS::Melody, PsId::Melody::EditVibratoDepth.id, {}, 0);
        page.setPsData(&container);
        // "30" is stored before initialize(), and only the reload shows it on the fader.
        container.setData(key, QStringLiteral("30"));
        page.initialize();
        EXPECT_EQ(fader->minimum(), c.minimum);
        EXPECT_EQ(fader->maximum(), c.maximum);
        EXPECT_EQ(fader->displayOffset(), c.displayOffset);
        EXPECT_EQ(fader->defaultValue(), c.defaultValue);
        EXPECT_EQ(fader->value(), c.value);
        EXPECT_EQ(fine->maximum(), 3u);
        EXPECT_EQ(fine->defaultValue(), 1u);
        EXPECT_EQ(container.getData(key), QStringLiteral("30")) << "setting the fader up stores nothing";
        page.reload();
        EXPECT_EQ(fader->value(), 30u);
        // SimpleFader takes a scale or a range with no fault, unlike the lamp in the no-dial test.
        EXPECT_TRUE(zqtest::checkPageBindings(&page).isEmpty()) << "a fader takes a scale or a range";
    }
}

TEST_F(PageKitBindingTest, AConversionGivenThePageFollowsThePagesState)
{
    // Stored = shown x the page's "factor"; a pair stores first x factor + second.
    static const EditorWidgetBase::ValueConversion timesFactor{
        .toStoredOnPage =
            [](EditorWidgetBase &page, QWidget *, const QString &shown) {
                return QString::number(shown.toInt() * page.property("factor").toInt());
            },
        .toShownOnPage =
            [](EditorWidgetBase &page, QWidget *, const QString &stored) {
                return QString::number(stored.toInt() / page.property("factor").toInt());
            }};
    // Stored = first × factor + second. To shown uses integer division and remainder, so at factor
    // 4 a stored 125 splits into 31 and 1.
    static const EditorWidgetBase::PairConversion pairByFactor{
        .toStoredOnPage =
            [](EditorWidgetBase &page, const QString &first, const QString &second) {
                return QString::number(first.toInt() * page.property("factor").toInt() + second.toInt());
            },
        .toShownOnPage =
            [](EditorWidgetBase &page, const QString &stored, QString &first, QString &second) {
                const int factor = page.property("factor").toInt();
                first = QString::number(stored.toInt() / factor);
                second = QString::number(stored.toInt() % factor);
            }};
    PsDataContainer container(PS::Melody);
    container.unlock();
    zqtest::TestPage page(PS::Melody);
    auto *single = new SimpleFader(&page);
    auto *coarse = new SimpleFader(&page);
    auto *fine = new SimpleFader(&page);
    page.onInitialize = [&](zqtest::TestPage *self) {
        self->setupParts({
            {.part = single, .id = PsId::Melody::EditVibratoDepth, .conversion = &timesFactor},
            {.part = coarse, .id = PsId::Melody::EditVibratoSpeed, .second = fine, .pair = &pairByFactor},
        });
    };
    // The factor is set before initialize(), so the first stores already use 2.
    page.setProperty("factor", 2);
    page.setPsData(&container);
    page.initialize();
    const QString singleKey = page.getPsKeyFromParts(single);
    const QString pairKey = page.getPsKeyFromParts(coarse);

    // 20 × 2 stores "40".
    single->setValue(20);
    EXPECT_EQ(container.getData(singleKey), QStringLiteral("40"));
    // The fine fader holds the parameter's default, 64: 30 x 2 + 64 stored, shown as 62 and 0.
    coarse->setValue(30);
    EXPECT_EQ(container.getData(pairKey), QStringLiteral("124"));
    EXPECT_EQ(fine->value(), 0u);
    // The coarse fader now shows 62, so 62 × 2 + 1 stores "125".
    fine->setValue(1);
    EXPECT_EQ(container.getData(pairKey), QStringLiteral("125"));

    // At factor 4, reload shows 40 / 4 = 10 on the single fader, and 125 / 4 = 31 with 125 % 4 = 1
    // on the pair.
    page.setProperty("factor", 4);
    page.reload();
    EXPECT_EQ(single->value(), 10u) << "shown under the page's state now";
    EXPECT_EQ(coarse->value(), 31u);
    EXPECT_EQ(fine->value(), 1u);
    // 11 × 4 stores "44".
    single->setValue(11);
    EXPECT_EQ(container.getData(singleKey), QStringLiteral("44"));
}

TEST_F(PageKitBindingTest, AScaleOrRangeOnAPartThatIsNoDialIsReported)
{
    static const EditorWidgetBase::DialScale scale{0, 10, 0, 0};
    static const EditorWidgetBase::DialRange range{0, 10, 0};
    const struct {
        const char *name;
        const EditorWidgetBase::DialScale *scale;
        const EditorWidgetBase::DialRange *range;
    } cases[] = {
        {"a scale", &scale, nullptr},
        {"a range", nullptr, &range},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PsDataContainer container(PS::Melody);
        zqtest::TestPage page(PS::Melody);
        // Both rows get the same scale or range. The lamp is not a dial and gives the one fault,
        // while the dial row takes it without complaint.
        auto *lamp = new EditorPartsIlluminatedSwitchButton(&page);
        auto *dial = new EditorPartsDial2(&page);
        page.onInitialize = [&](zqtest::TestPage *self) {
            self->setupParts({
                {.part = lamp, .id = PsId::Melody::RedamperEnable, .scale = c.scale, .range = c.range},
                {.part = dial, .id = PsId::Melody::EditVibratoDepth, .scale = c.scale, .range = c.range},
            });
        };
        const QStringList faults = zqtest::buildAndCheckPage(&page, &container);
        ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.first().contains(QLatin1String("scale or range on a part that is no dial")))
            << faults.first().toStdString();
    }
}

namespace {

// A bare number or a run-time name cannot be a row's id: only the typed constants bind.
template<typename Id>
concept PageKitBindsWith = requires(EditorWidgetBase &page, EditorPartsMixin *part, Id id)
{
    // The concept holds only when setupParts accepts the id type in its four-argument form. The
    // static_asserts make the build fail if a bare int or unsigned ever binds.
    page.setupParts(part, id, EditorWidgetBase::Block{}, 0);
};
static_assert(PageKitBindsWith<PS::ParamId>);
static_assert(!PageKitBindsWith<unsigned int>);
static_assert(!PageKitBindsWith<int>);

// One planted fault on a melody page and the words its report must hold.
struct PlantedBinding {
    // name labels the case in SCOPED_TRACE, bind plants one faulty row using the page's dial or
    // combo, and expected is a phrase the single fault text must contain.
    const char *name;
    std::function<void(zqtest::TestPage *, EditorPartsMixin *dial, EditorPartsMixin *combo)> bind;
    const char *expected;
};

}  // namespace

TEST_F(PageKitBindingTest, PlantedFaultsAreReported)
{
    const PlantedBinding cases[] = {
        {"id past the category's table",
         [](zqtest::TestPage *p, EditorPartsMixin *dial, EditorPartsMixin *) {
             // A ParamId built by hand with a number past the melody table; the source scan below
             // keeps this form out of the editor sources.
             p->setupParts({{dial, PS::ParamId{PS::Melody, 200}, {}, 0}});
         },
         "no such parameter"},
        {"id of another category",
         [](zqtest::TestPage *p, EditorPartsMixin *dial, EditorPartsMixin *) {
             // A tone parameter on a melody page; the report gives both categories by number.
             p->setupParts({{dial, PsId::Tone::Level, {}, 0}});
         },
         "category 3 on a page of category 5"},
        {"block missing",
         [](zqtest::TestPage *p, EditorPartsMixin *dial, EditorPartsMixin *) {
             // This parameter has one block level, so giving no block numbers is one too few.
             p->setupParts({{dial, PsId::Melody::MelodySplitsKeyRangeLow, {}, 0}});
         },
         "0 block numbers for a parameter of 1 block levels"},
        {"block past its count",
         [](zqtest::TestPage *p, EditorPartsMixin *dial, EditorPartsMixin *) {
             // The parameter has eight blocks, so valid block numbers are 0 to 7, and 8 is
             // reported.
             p->setupParts({{dial, PsId::Melody::MelodySplitsKeyRangeLow, {8}, 0}});
         },
         "block 8 at level 0 past its 8 blocks"},
        {"index past the elements",
         [](zqtest::TestPage *p, EditorPartsMixin *dial, EditorPartsMixin *) {
             // Volume has one element, so index 0 is the only valid index.
             p->setupParts({{dial, PsId::Melody::Volume, {}, 1}});
         },
         "index 1 past 1 elements"},
        {"combo without a list",
         [](zqtest::TestPage *p, EditorPartsMixin *, EditorPartsMixin *combo) {
             // The lists installed in SetUp hold none for this parameter, so binding a combo to it
             // is reported.
             p->setupParts({{combo, PsId::Melody::LfoVibWave, {}, 0}});
         },
         "list part without a list"},
        {"a second part without its pair conversion",
         [](zqtest::TestPage *p, EditorPartsMixin *dial, EditorPartsMixin *combo) {
             // A second part shares the value with the first, which needs a pair conversion to
             // split and join them.
             p->setupParts({{.part = dial, .id = PsId::Melody::Volume, .second = combo}});
         },
         "further parts on the value without a conversion"},
        {"switches on one value without their conversion",
         [](zqtest::TestPage *p, EditorPartsMixin *dial, EditorPartsMixin *combo) {
             // Extra parts listed in others also need a conversion, and the report uses the same
             // words as for a second part.
             p->setupParts({{.part = dial, .id = PsId::Melody::Volume, .others = {combo}}});
         },
         "further parts on the value without a conversion"},
    };
    for (const PlantedBinding &c : cases) {
        SCOPED_TRACE(c.name);
        PsDataContainer container(PS::Melody);
        zqtest::TestPage page(PS::Melody);
        // Both parts are made for every case, though a case may bind only one; an unbound part
        // adds no fault, so exactly one is expected.
        auto *dial = new EditorPartsDial2(&page);
        auto *combo = new EditorPartsComboBox(&page);
        page.onInitialize = [&](zqtest::TestPage *self) { c.bind(self, dial, combo); };
        const QStringList faults = zqtest::buildAndCheckPage(&page, &container);
        ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.first().contains(QLatin1String(c.expected))) << faults.first().toStdString();
    }
}

TEST_F(PageKitBindingTest, AnInstalledListThatIsEmptyForNowIsNoFault)
{
    // A delegate's list may depend on other values and be empty until they are set.
    PsItemStringTable::s_instance.assign({PS::Melody, PsId::Melody::LfoVibWave.id}, QStringList());
    PsDataContainer container(PS::Melody);
    zqtest::TestPage page(PS::Melody);
    auto *combo = new EditorPartsComboBox(&page);
    page.onInitialize = [&](zqtest::TestPage *self) {
        self->setupParts({{combo, PsId::Melody::LfoVibWave, {}, 0}});
    };
    const QStringList faults = zqtest::buildAndCheckPage(&page, &container);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The combo binds to the empty list and holds no items.
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(PageKitBindingTest, AFaultInAUnitIsFoundThroughItsPage)
{
    PsDataContainer container(PS::Melody);
    zqtest::TestPage page(PS::Melody);
    page.onInitialize = [](zqtest::TestPage *self) {
        // The unit is a child page made inside the page's initialize(). Its combo on a parameter
        // with no installed list is reported through the outer page's check.
        auto *unit = new zqtest::TestPage(PS::Melody, self);
        unit->onInitialize = [](zqtest::TestPage *u) {
            u->setupParts({{new EditorPartsComboBox(u), PsId::Melody::LfoLfoWave, {}, 0}});
        };
        self->initializeSubUnit(unit);
    };
    const QStringList faults = zqtest::buildAndCheckPage(&page, &container);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().contains(QLatin1String("list part without a list")));
}

TEST_F(PageKitBindingTest, UnitsLeftForTheFirstShowAreMadeAndChecked)
{
    const struct {
        const char *name;
        std::function<void(zqtest::TestPage *)> bind;
        const char *expected;  // empty: no fault
    } cases[] = {
        {"a row of the late unit with an id of another category",
         [](zqtest::TestPage *u) {
             u->setupParts({{new EditorPartsDial2(u), PsId::Tone::Level, {}, 0}});
         },
         "id of category"},
        {"a late list part without a list",
         [](zqtest::TestPage *u) {
             u->setupParts({{new EditorPartsComboBox(u), PsId::Melody::LfoLfoWave, {}, 0}});
         },
         "list part without a list"},
        {"a late list part whose row says its list is optional",
         [](zqtest::TestPage *u) {
             // listOptional marks the row so that a combo without an installed list is no fault.
             u->setupParts({{.part = new EditorPartsComboBox(u),
                             .id = PsId::Melody::LfoLfoWave,
                             .block = {},
                             .index = 0,
                             .listOptional = true}});
         },
         ""},
        {"a late unit that fits",
         [](zqtest::TestPage *u) {
             u->setupParts({{new EditorPartsDial2(u), PsId::Melody::EditVibratoSpeed, {}, 0}});
         },
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PsDataContainer container(PS::Melody);
        pagekittest::PageKitLatePage page;
        // The binding is given to the page before the check, because the check is what makes and
        // initializes the late unit.
        page.bindLate = c.bind;
        const QStringList faults = zqtest::buildAndCheckPage(&page, &container);
        ASSERT_NE(page.late, nullptr) << "the check makes the late unit";
        // Two rows are bound in every case, the page's dial and the late unit's one row, including
        // the cases where that row is faulty.
        EXPECT_EQ(zqtest::countBoundRows(&page), 2);
        // An empty expected string means the case must report no fault.
        if (*c.expected == 0) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(faults.first().contains(QLatin1String(c.expected))) << faults.first().toStdString();
        }
    }
}

TEST(PageSourcesTest, NoEditorSourceBindsByANumberOrAName)
{
    // The binding overloads take typed ids only (checked above at compile time); what
    // is left to look for is an id built by hand or looked up by name.
    const QString editorDir = QDir::cleanPath(QStringLiteral(ZQ_TEST_DATA_DIR "/../../../src/editor"));
    ASSERT_TRUE(QDir(editorDir).exists()) << editorDir.toStdString();
    // The pattern matches a ParamId brace list that ends with a bare number, such as
    // "ParamId{PS::Melody, 200}", or any call to stringToId.
    static const QRegularExpression handBuilt(
        QStringLiteral("ParamId\\s*\\{[^}]*\\b\\d+\\s*\\}|stringToId\\s*\\("));
    QStringList offenders;
    int files = 0;
    QDirIterator it(editorDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        if (text.contains(handBuilt))
            offenders << QFileInfo(file).fileName();
    }
    // Requiring more than ten files makes the scan fail if it ran over a wrong or nearly empty
    // directory.
    EXPECT_GT(files, 10);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

namespace {

// A tone page with one unit, against the simulated keyboard.
class PageKitKeyboardTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first. A fresh unlocked tone container is then bound to a fresh
        // page, and the sent list is emptied so set-up messages do not count.
        EditorKeyboardTest::SetUp();
        container = std::make_unique<PsDataContainer>(PS::Tone);
        container->unlock();
        page = std::make_unique<zqtest::TestPage>(PS::Tone);
        page->setPsData(container.get());
        clearSent();
    }
    UndoBuffer *history() const { return page->getCurrentUndoBuffer(); }
    // A unit with a dial on the tone level.
    zqtest::TestPage *buildUnit(EditorPartsDial2 **dial)
    {
        // The lambda writes the new dial through the out-pointer when the unit initializes.
        // initializeSubUnit runs it, so *dial is set when this returns.
        auto *unit = new zqtest::TestPage(PS::Tone, page.get());
        unit->onInitialize = [dial](zqtest::TestPage *self) {
            *dial = new EditorPartsDial2(self);
            self->setupParts({{*dial, PsId::Tone::Level, {}, 0}});
        };
        page->initializeSubUnit(unit);
        return unit;
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<zqtest::TestPage> page;
};

// One guard: the counter it moves, and taking it around a thrown QString.
struct PageKitGuardCase {
    // count reads the counter the guard moves. takeAndThrow takes the guard, records the counter
    // inside it into inside, and throws a QString so the guard is left only by unwinding.
    const char *name;
    std::function<int()> count;
    std::function<void()> takeAndThrow;
};

}  // namespace

TEST_F(PageKitKeyboardTest, EveryGuardRestoresItsCounterWhenAPartThrows)
{
    using namespace kyv::ted::gui;
    // The synchronizer is built over the test's container so that its disable counter can be read.
    zqtest::TestSynchronizer sync(container.get());
    int inside = 0;
    bool busy = false;
    const PageKitGuardCase cases[] = {
        {"container lock", [&] { return container->lockCount(); },
         [&] {
             ContainerLock lock(container.get());
             inside = container->lockCount();
             throw QStringLiteral("x");
         }},
        {"send suppression", [&] { return container->sendEnableCount(); },
         [&] {
             SendSuppression quiet(container.get());
             inside = container->sendEnableCount();
             throw QStringLiteral("x");
         }},
        {"reload lock", [&] { return page->reloadLockCount(); },
         [&] {
             ReloadLock lock(page.get());
             inside = page->reloadLockCount();
             throw QStringLiteral("x");
         }},
        {"undo lock", [&] { return history()->lockCount(); },
         [&] {
             UndoLock lock(page.get());
             inside = history()->lockCount();
             throw QStringLiteral("x");
         }},
        {"synchronizer disable", [&] { return sync.disableCount(); },
         [&] {
             SyncDisable off(&sync);
             inside = sync.disableCount();
             throw QStringLiteral("x");
         }},
        {"all synchronizers disable", [&] { return PartsSynchronizer::isAllSyncEnabled() ? 0 : 1; },
         [&] {
             AllSyncDisable off;
             inside = PartsSynchronizer::isAllSyncEnabled() ? 0 : 1;
             throw QStringLiteral("x");
         }},
        {"reload locks over a list of units", [&] { return page->reloadLockCount(); },
         [&] {
             // The list holds a null entry beside the page, and only the page's count is read
             // back.
             const QList<EditorWidgetBase *> units{page.get(), nullptr};
             ReloadLocks locks(units);
             inside = page->reloadLockCount();
             throw QStringLiteral("x");
         }},
        {"re-entrance mark", [&] { return int(busy); },
         [&] {
             // ScopedFlag sets busy while it lives.
             ScopedFlag mark(busy);
             inside = int(busy);
             throw QStringLiteral("x");
         }},
    };
    for (const PageKitGuardCase &c : cases) {
        SCOPED_TRACE(c.name);
        // inside starts equal to before, so a guard that took nothing fails the inequality check.
        const int before = c.count();
        inside = before;
        bool thrown = false;
        try {
            c.takeAndThrow();
        } catch (const QString &) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
        // A changed count inside shows the guard took it, and an equal count after the throw shows
        // the destructor gave it back during unwinding.
        EXPECT_NE(inside, before) << "the guard takes its count";
        EXPECT_EQ(c.count(), before) << "and gives it back";
    }
}

TEST(PageKitReentranceMarkTest, AMarkGivesBackTheStateItFound)
{
    using kyv::ted::gui::ScopedFlag;
    bool busy = false;
    {
        // Each mark restores the value it found. The inner marks find busy already true and leave
        // it true, and only the outer one returns it to false.
        const ScopedFlag outer(busy);
        {
            const ScopedFlag inner(busy);
            EXPECT_TRUE(busy);
        }
        EXPECT_TRUE(busy) << "the outer scope still runs";
        try {
            const ScopedFlag inner(busy);
            throw QStringLiteral("x");
        } catch (const QString &) { }
        EXPECT_TRUE(busy) << "an inner scope left by a throw";
        {
            // A mark given false is not taken, so leaving its scope leaves busy as it is.
            const ScopedFlag untouched(busy, false);
        }
        EXPECT_TRUE(busy) << "a mark that was not taken";
    }
    EXPECT_FALSE(busy);
}

TEST_F(PageKitKeyboardTest, GuardsLeaveAGoneTargetAlone)
{
    using namespace kyv::ted::gui;
    // The container is destroyed while both guards on it still live, and their destructors then
    // run against the gone target. The null guards below likewise must do nothing, and reaching
    // the end is the test's pass.
    auto extra = std::make_unique<PsDataContainer>(PS::Tone);
    {
        ContainerLock lock(extra.get());
        SendSuppression quiet(extra.get());
        extra.reset();
    }
    ContainerLock none(nullptr);
    UndoLock noUndo(static_cast<UndoBuffer *>(nullptr));
    SUCCEED();
}

TEST_F(PageKitKeyboardTest, UndoAfterTheUnitWasRebuiltSkipsTheGonePart)
{
    EditorPartsDial2 *dial = nullptr;
    // QPointer follows the unit, so deleting through it removes the live unit and its dial while
    // the page's history keeps their steps.
    QPointer<zqtest::TestPage> unit = buildUnit(&dial);
    dial->setValue(20);
    dial->setValue(30);
    ASSERT_EQ(history()->count(), 3);

    // The unit is rebuilt while its history lives.
    delete unit.data();
    ASSERT_TRUE(page->subUnits().isEmpty()) << "a destroyed unit leaves its page";
    EditorPartsDial2 *rebuilt = nullptr;
    // The rebuilt dial binds the same tone level, and reload shows the stored 30.
    buildUnit(&rebuilt);
    page->reload();
    EXPECT_EQ(rebuilt->value(), 30);
    // The sent list is emptied so that sendCount covers only the undo steps.
    clearSent();

    page->undoCurrentData();  // a step of the gone dial: nothing to write back
    // The second undo also falls on a step of the gone dial. The position reaches 0, the store
    // stays "30", and no message is sent.
    page->undoCurrentData();
    EXPECT_EQ(history()->position(), 0);
    EXPECT_EQ(container->getData(PsId::Tone::Level, {}, 0), QStringLiteral("30"));
    EXPECT_EQ(sendCount(), 0);
    // One redo moves the position forward again before the rebuilt dial records its own step.
    page->redoCurrentData();

    // The rebuilt unit records and undoes as before.
    rebuilt->setValue(40);
    page->undoCurrentData();
    EXPECT_EQ(rebuilt->value(), 30);
    EXPECT_EQ(container->getData(PsId::Tone::Level, {}, 0), QStringLiteral("30"));
}

TEST_F(PageKitKeyboardTest, ADeclinedStoreThatMovesThePartIsOneStep)
{
    // The low dial is kept below the high one: a value at or above it is not stored,
    // the dial is moved below it instead, and that move stores itself.
    class KeyRangePage : public zqtest::TestPage
    {
    public:
        using TestPage::TestPage;
        // Stores from low at or above high's value are declined. Low is moved to high - 1, and
        // that move comes back through this function and stores itself. With high at 100, a
        // request of 120 becomes 99.
        void setPsDataValueFromParts(QWidget *part, QString value) override
        {
            if (part == low && value.toInt() >= high->value()) {
                low->setValue(high->value() - 1);
                return;
            }
            EditorWidgetBase::setPsDataValueFromParts(part, value);
        }
        EditorPartsDial2 *low = nullptr;
        EditorPartsDial2 *high = nullptr;
    };
    KeyRangePage rangePage(PS::Tone);
    rangePage.low = new EditorPartsDial2(&rangePage);
    rangePage.high = new EditorPartsDial2(&rangePage);
    rangePage.setupParts({
        {rangePage.low, PsId::Tone::DspRevSend, {}, 0},
        {rangePage.high, PsId::Tone::Level, {}, 0},
    });
    rangePage.setPsData(container.get());
    rangePage.high->setValue(100);
    rangePage.low->setValue(10);
    UndoBuffer *buffer = rangePage.getCurrentUndoBuffer();
    // The count after the two set-up edits is the baseline for the corrected edit.
    const int steps = buffer->count();

    rangePage.low->setValue(120);
    EXPECT_EQ(rangePage.low->value(), 99);
    EXPECT_EQ(container->getData(PsId::Tone::DspRevSend, {}, 0), QStringLiteral("99"));
    EXPECT_EQ(buffer->count(), steps + 1) << "one corrected edit is one step";

    // Undo brings back 10 on the dial and in the store, so the declined 120 left no step of its
    // own.
    rangePage.undoCurrentData();
    EXPECT_EQ(rangePage.low->value(), 10);
    EXPECT_EQ(container->getData(PsId::Tone::DspRevSend, {}, 0), QStringLiteral("10"));

    // An edit inside the range is stored and recorded as before.
    rangePage.low->setValue(50);
    EXPECT_EQ(buffer->count(), steps + 1);
    EXPECT_EQ(buffer->position(), steps);
}

TEST_F(PageKitKeyboardTest, ARebindMovesTheStoreTheSendAndTheUndoToTheNewValue)
{
    // A part rebound to another block, as the drum page rebinds its parts to the chosen key.
    const PS::ParamId low = PsId::Melody::MelodySplitsVelocityRangeLow;
    PsDataContainer melody(PS::Melody);
    melody.unlock();
    zqtest::TestPage splitPage(PS::Melody);
    auto *dial = new EditorPartsDial2(&splitPage);
    splitPage.setupParts({{dial, low, {0}, 0}});
    splitPage.setPsData(&melody);
    dial->setValue(20);
    ASSERT_EQ(melody.getData(low, {0}, 0), QStringLiteral("20"));

    // setPsBlock moves the dial to block 1, and the key, the block read from the part and the
    // "PSBLOCK" property all follow.
    dial->setPsBlock({1});
    EXPECT_EQ(splitPage.getPsKeyFromParts(dial), PsDataContainer::getKey(PS::Melody, low.id, {1}, 0));
    EXPECT_EQ(EditorWidgetBase::getPsBlockFromParts(dial), (QVector<unsigned short>{1}));
    EXPECT_EQ(dial->property("PSBLOCK").toList(), QVariantList{1}) << "the property follows";
    // Block 1's value before the edit is captured, since undo must restore whatever it held.
    const QString before = melody.getData(low, {1}, 0);
    clearSent();
    dial->setValue(30);
    EXPECT_EQ(melody.getData(low, {1}, 0), QStringLiteral("30"));
    EXPECT_EQ(melody.getData(low, {0}, 0), QStringLiteral("20")) << "the old block keeps its value";
    // drain() sends a request of its own, so only IPS messages are kept as the dial's sends.
    drain();
    QList<zqtest::ParamMessage> sends;
    for (const zqtest::ParamMessage &m : sentParams())
        if (m.action == kyv::vyro::sysex::IPS)  // not drain()'s own request
            sends << m;
    ASSERT_EQ(sends.size(), 1);
    EXPECT_TRUE(sends.first().is(kyv::vyro::sysex::IPS, PS::Melody, low.id));
    EXPECT_EQ(sends.first().blocks[0], 1u);
    EXPECT_EQ(sends.first().value, 30u);

    // Undo writes block 1 back and leaves block 0 alone, so the recorded step keeps the key that
    // was bound at edit time.
    splitPage.undoCurrentData();
    EXPECT_EQ(melody.getData(low, {1}, 0), before);
    EXPECT_EQ(melody.getData(low, {0}, 0), QStringLiteral("20"));
    EXPECT_EQ(dial->value(), before.toInt());
}

TEST(PageKitSynchronizerTest, WithoutAContainerNothingIsLinked)
{
    QWidget holder;
    auto *a = new EditorPartsHidden(&holder);
    auto *b = new EditorPartsHidden(&holder);
    // The two parts carry different parameter ids, set by hand in their "PSID" properties.
    a->setProperty("PSID", PsId::Tone::Level.id);
    b->setProperty("PSID", PsId::Tone::DspRevSend.id);
    b->setValueFromString(QStringLiteral("7"));
    // The synchronizer has no container, so it has no values to link the registered lists through.
    zqtest::TestSynchronizer sync(nullptr);
    sync.registerPartsList({a}, QStringLiteral("A"), false);
    sync.registerPartsList({b}, QStringLiteral("B"), false);
    sync.setActive(QStringLiteral("A"), true);
    sync.setActive(QStringLiteral("B"), true);

    // a has no linked parts, and syncing "99" from it leaves b's "7" in place.
    EXPECT_TRUE(sync.getSyncPartsList(a).isEmpty());
    sync.syncParts(a, QStringLiteral("99"));
    EXPECT_EQ(b->getWidgetValueAsString(), QStringLiteral("7")) << "another parameter took the edit";
}

#include "test_pagekit.moc"
