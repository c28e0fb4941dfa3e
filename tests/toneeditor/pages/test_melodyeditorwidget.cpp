// The melody page: its copy groups over a full set, one split copied onto another, the
// split units' blocks and "Open Editor" of a split element.
#include "pagetesthelpers.h"

#include "editor/pslookupcombobox.h"
#include "editor/simplefader.h"
#include "psdata/settings.h"
#include "toneeditor/pages/melodyeditorwidget.h"
#include "toneeditor/pages/melodysplitunitwidget.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::MelodyEditorWidget;
using kyv::ted::gui::MelodySplitUnitWidget;
using kyv::ted::gui::SimpleFader;

// Index 0 is the split number, and indexes 1 to 4 are the four range ids that fillAll numbers.
const char *const splitIds[] = {"MELODY_MELODY_SPLITS_NUMBER", "MELODY_MELODY_SPLITS_VELOCITY_RANGE_LOW",
                                "MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH",
                                "MELODY_MELODY_SPLITS_KEY_RANGE_LOW", "MELODY_MELODY_SPLITS_KEY_RANGE_HIGH"};

class MelodyPageTest : public pagetest::PageTest<MelodyEditorWidget>
{
protected:
    // Units are found by their split() value, not by child order; if none has the split, this adds
    // a non-fatal failure and returns null.
    MelodySplitUnitWidget *unit(int split) const
    {
        for (MelodySplitUnitWidget *u : page->findChildren<MelodySplitUnitWidget *>())
            if (u->split() == split)
                return u;
        ADD_FAILURE() << "no split " << split;
        return nullptr;
    }
    // Every value of the set stored, each split's ranges told apart by its number.
    void fillAll()
    {
        const QStringList pageIds = {"VOLUME",
                                     "DCO_NUMBER",
                                     "REDAMPER_ENABLE",
                                     "PAN_KEYSCALING_TBL",
                                     "LFO_VIB_WAVE",
                                     "LFO_VIB_RATE",
                                     "LFO_VIB_AUTO_DELAY",
                                     "LFO_VIB_AUTO_RISE",
                                     "LFO_VIB_AUTO_DEPTH",
                                     "LFO_VIB_MOD_DEPTH",
                                     "LFO_VIB_AFTER_DEPTH",
                                     "LFO_LFO_WAVE",
                                     "LFO_LFO_RATE",
                                     "LFO_LFO_AMP_AUTO_DELAY",
                                     "LFO_LFO_AMP_AUTO_RISE",
                                     "LFO_LFO_AMP_AUTO_DEPTH",
                                     "LFO_LFO_AMP_MOD_DEPTH",
                                     "LFO_LFO_AMP_AFTER_DEPTH",
                                     "EDIT_ATTACK_TIME",
                                     "EDIT_RELEASE_TIME",
                                     "EDIT_CUTOFF_FREQ",
                                     "EDIT_VIBRATO_TYPE",
                                     "EDIT_VIBRATO_DEPTH",
                                     "EDIT_VIBRATO_SPEED",
                                     "EDIT_VIBRATO_DELAY",
                                     "EDIT_OCTAVE_SHIFT",
                                     "EDIT_VOLUME",
                                     "EDIT_TOUCH_SENSE",
                                     "EDIT_REVERB_SEND",
                                     "EDIT_CHORUS_SEND"};
        // Page values are copied from the container's current data so that each of the 30 page
        // keys exists. Each split's range i is then given 10 × split + i, so split 2's key range
        // low is 23, and each split number is the split itself. That makes 30 + 8 × 4 + 8 = 70
        // keys.
        QMap<QString, QString> values;
        for (const QString &id : pageIds) {
            const QString key = QStringLiteral("|MELODY_%1|0").arg(id);
            values.insert(key, container->getData(key));
        }
        for (int split = 0; split < 8; ++split)
            for (int i = 1; i < 5; ++i)
                values.insert(QStringLiteral("%1|%2|0").arg(split).arg(QLatin1String(splitIds[i])),
                              QString::number(10 * split + i));
        for (int split = 0; split < 8; ++split)
            values.insert(QStringLiteral("%1|MELODY_MELODY_SPLITS_NUMBER|0").arg(split),
                          QString::number(split));
        // All 70 values arrive in one load, through the container's changed signal.
        container->setDumpedDataWithChangedSignal(values);
    }
};

TEST_F(MelodyPageTest, CopyGroupsTakeTheirValues)
{
    build();
    fillAll();
    ASSERT_EQ(container->data().size(), 70);
    struct Case {
        const char *name;
        const char *pattern;
        int count;
        const char *only;  // every copied key matches
    };
    // Basic is the 16 page keys outside LFO: VOLUME, DCO, REDAMPER, PAN and 12 EDIT_ keys. LFO is
    // 14, split into 7 Vib and 7 Amp, and All Split is 8 splits × 5 ids = 40.
    const Case cases[] = {
        {"All Melody", ".+", 70, "."},
        {"Basic", "^\\|MELODY_(?!LFO).+", 16, "^\\|MELODY_(VOLUME|DCO|REDAMPER|PAN|EDIT_)"},
        {"LFO", "^\\|MELODY_LFO_", 14, "^\\|MELODY_LFO_"},
        {"Vib", "^\\|MELODY_LFO_VIB_", 7, "^\\|MELODY_LFO_VIB_"},
        {"Amp", "^\\|MELODY_LFO_LFO_", 7, "^\\|MELODY_LFO_LFO_"},
        {"All Split", "\\|MELODY_MELODY_SPLITS_", 40, "^[0-7]\\|MELODY_MELODY_SPLITS_"},
    };
    for (const Case &c : cases) {
        // Each group is registered under its name with its key pattern; then each copied key is
        // checked against the stricter "only" expression.
        copyGroup(page.get(), QString::fromLatin1(c.name), QString::fromLatin1(c.pattern));
        const auto buffer = page->copyBuffer(QString::fromLatin1(c.name));
        EXPECT_EQ(buffer.size(), c.count) << c.name;
        const QRegularExpression only(QString::fromLatin1(c.only));
        for (const auto &entry : buffer)
            EXPECT_TRUE(only.match(entry.first).hasMatch())
                << c.name << " took " << entry.first.toStdString();
    }
}

TEST_F(MelodyPageTest, SplitCopiedOntoAnotherChangesOnlyThatSplit)
{
    build();
    fillAll();
    const QMap<QString, QString> before = container->data();
    // The page starts with no undo step, and the copy and paste between splits still leave none.
    ASSERT_FALSE(page->undoEnabled());
    ASSERT_TRUE(QMetaObject::invokeMethod(unit(2), "copyCurrentSplit"));
    ASSERT_TRUE(QMetaObject::invokeMethod(unit(5), "pasteCurrentSplit"));
    const QMap<QString, QString> after = container->data();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QString &key = it.key();
        if (key.startsWith(QLatin1String("5|"))) {
            QString source = key;
            // Block numbers here are single digits from 0 to 7, so replacing the first character
            // maps a split-5 key to its split-2 source.
            source.replace(0, 1, QStringLiteral("2"));
            EXPECT_EQ(it.value(), before.value(source)) << key.toStdString();
        } else {
            EXPECT_EQ(it.value(), before.value(key)) << key.toStdString();
        }
    }
    // Split 5's key range low goes from 53 to 23, which proves the paste changed something.
    EXPECT_NE(after.value(QStringLiteral("5|MELODY_MELODY_SPLITS_KEY_RANGE_LOW|0")),
              before.value(QStringLiteral("5|MELODY_MELODY_SPLITS_KEY_RANGE_LOW|0")));
    EXPECT_FALSE(page->undoEnabled());
    // The pasted unit shows what it holds now.
    EXPECT_EQ(unit(5)->findChild<SimpleFader *>(QStringLiteral("keyRangeLow"))->value(), 23u);
}

TEST_F(MelodyPageTest, SplitUnitsWriteTheirOwnBlock)
{
    build();
    for (int split : {0, 7}) {
        // Each unit is titled with its split number and writes only its own block; split 3, which
        // nobody touched, gains no key.
        EXPECT_EQ(unit(split)->findChild<QGroupBox *>(QStringLiteral("rootGroupBox"))->title(),
                  QString::number(split));
        unit(split)->findChild<SimpleFader *>(QStringLiteral("velocityRangeHigh"))->setValue(99);
        EXPECT_EQ(data(QStringLiteral("%1|MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH|0").arg(split)),
                  QStringLiteral("99"));
    }
    EXPECT_FALSE(container->existData(QStringLiteral("3|MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH|0")));
}

TEST_F(MelodyPageTest, OpenEditorOfASplitAsksForTheSplitEditor)
{
    build();
    QSignalSpy fromUnit(unit(3), &MelodySplitUnitWidget::otherEditorRequired);
    QSignalSpy fromPage(page.get(), &MelodyEditorWidget::otherEditorRequired);
    auto *box = unit(3)->findChild<kyv::ted::gui::PsLookupComboBox *>(QStringLiteral("splitNumber"));
    ASSERT_NE(box, nullptr);
    box->setEditText(QStringLiteral("GrandSplit"));
    // onTrigger with the typed name makes the unit emit once; the page forwards the request once,
    // with the same arguments.
    box->onTrigger();
    ASSERT_EQ(fromUnit.count(), 1);
    ASSERT_EQ(fromPage.count(), 1);
    EXPECT_EQ(fromPage.at(0).at(0).toInt(), 12);
    EXPECT_EQ(fromPage.at(0).at(1).toString(), QStringLiteral("GrandSplit"));
    EXPECT_EQ(fromUnit.at(0), fromPage.at(0));
}

TEST_F(MelodyPageTest, OctaveShiftAndVibratoTypeShowTheirScales)
{
    build();
    auto *octave = page->findChild<SimpleFader *>(QStringLiteral("editOctaveShift"));
    ASSERT_NE(octave, nullptr);
    EXPECT_EQ(octave->minimum(), 62u);
    EXPECT_EQ(octave->maximum(), 66u);
    // With the offset of 64, the range of 62 to 66 reads as −2 to +2.
    EXPECT_EQ(octave->displayOffset(), 64u);

    auto *type = page->findChild<QComboBox *>(QStringLiteral("editVibratoType"));
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->count(), 4);
    // A stored item name and a stored item index ("3") both show as "Square".
    for (const char *stored : {"Square", "3"}) {
        QMap<QString, QString> values = container->data();
        values.insert(QStringLiteral("|MELODY_EDIT_VIBRATO_TYPE|0"), QString::fromLatin1(stored));
        container->setDumpedDataWithChangedSignal(values);
        // Start from another item, without storing it.
        container->lock();
        type->setCurrentIndex(0);
        container->unlock();
        page->reload();
        EXPECT_EQ(type->currentText(), QStringLiteral("Square")) << stored;
    }
    type->setCurrentIndex(0);
    // Choosing index 0 and then 3 makes item 3 a change, and the box stores the item's text, not
    // its index.
    type->setCurrentIndex(3);
    EXPECT_EQ(data(QStringLiteral("|MELODY_EDIT_VIBRATO_TYPE|0")), QStringLiteral("Square"));
}

}  // namespace

// A split list may hold one name at many rows: every empty row is "/NA" (after a first
// start every row is). Such a name reads back as its first row, so the choice of a later
// one is stored as the row's number: it sends that row, the box shows it again, and undo
// and redo put it back and send it.
TEST_F(MelodyPageTest, ChoosingAnEmptySplitRowKeepsThatRow)
{
    namespace PS = kyv::vyro::sysex::PS;
    using kyv::ted::data::Settings;
    // The numeric id is needed to match the split-number messages in sentParams.
    const uint splitNumber =
        PS::PsUtility::stringToId(PS::Melody, QStringLiteral("MELODY_MELODY_SPLITS_NUMBER"));
    const struct {
        const char *what;
        QByteArray list;
        QList<int> rows;  // chosen in this order, from row 0
        QStringList stored;
    } cases[] = {
        {"empty rows between names",
         "Saved\n/NA\n/NA\nOther\n/NA\n",
         {2, 4, 1, 3, 2},
         {"2", "4", "/NA", "Other", "2"}},
        {"a first start's list", QByteArray("/NA\n").repeated(12), {1, 11, 0, 5}, {"1", "11", "/NA", "5"}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its list to a file, points the Split preset list setting at it and then
        // builds the page, so the page reads that list.
        QFile list(dir.filePath(QStringLiteral("split.lst")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(c.list);
        list.close();
        (*Settings::s_current)[Settings::generatePsDataKey(PS::Split, Settings::PsDataType::PresetList)] =
            list.fileName();
        build();
        auto *box = unit(3)->findChild<kyv::ted::gui::PsLookupComboBox *>(QStringLiteral("splitNumber"));
        ASSERT_NE(box, nullptr);
        const QString key = QStringLiteral("3|MELODY_MELODY_SPLITS_NUMBER|0");
        // The one split number sent since the last clear; -1 unless exactly one went.
        const auto sentRow = [&] {
            drain();
            QList<uint> values;
            for (const zqtest::ParamMessage &m : sentParams())
                if (m.action == kyv::vyro::sysex::IPS)
                    values.append(m.category == int(PS::Melody) && m.id == splitNumber && m.blocks[0] == 3
                                      ? m.value
                                      : 9999u);
            return values.size() == 1 ? int(values.first()) : -1;
        };
        const auto shownRow = [&] {
            // The page is reloaded first, so the index comes from the stored data rather than from
            // the last choice.
            page->reload();
            return box->currentIndex();
        };
        // The box starts on row 0, so the first undo must go back to row 0.
        int previous = 0;
        for (qsizetype i = 0; i < c.rows.size(); ++i) {
            const int row = c.rows.at(i);
            SCOPED_TRACE(row);
            clearSent();
            box->setCurrentIndex(row);
            EXPECT_EQ(sentRow(), row) << "chosen";
            EXPECT_EQ(data(key), c.stored.at(i));
            // Whatever text is stored, its value is the row chosen.
            EXPECT_EQ(container->getDataAsPsValue(key), uint(row));
            EXPECT_EQ(shownRow(), row);

            clearSent();
            // Undo must send the previous row and show it again, and redo must store, send and
            // show the chosen row once more.
            page->undoCurrentData();
            EXPECT_EQ(sentRow(), previous) << "undone";
            EXPECT_EQ(container->getDataAsPsValue(key), uint(previous));
            EXPECT_EQ(shownRow(), previous);

            clearSent();
            page->redoCurrentData();
            EXPECT_EQ(sentRow(), row) << "redone";
            EXPECT_EQ(data(key), c.stored.at(i));
            EXPECT_EQ(shownRow(), row);
            previous = row;
        }
    }
}
