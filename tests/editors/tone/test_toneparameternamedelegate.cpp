// The timbre table and the timbre-number delegate: the lists of every timbre, their
// fallback when a preset list cannot be read, and the timbre the stored type selects.
#include "../../psdata/psdatatesthelpers.h"

#include "catalogue/psids.h"
#include "editors/tone/toneparameternamedelegate.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsItemStringTable;
using kyv::ted::gui::s_timbreInfoList;
using kyv::ted::gui::ToneParameterNameDelegate;

// Each test gets a temporary folder for preset lists and a tone container it can write to; guard
// is declared first, so it is built before and destroyed after dir and tone.
class ToneNameDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tone = std::make_unique<PsDataContainer>(PS::Tone);
        tone->unlock();
        tone->disableSend();
    }
    // Writes text to "<setting>.lst" in the folder and points the setting of that name at the
    // file; the delegate reads it in initialize, so call this before initialize.
    void presetList(const char *setting, const QByteArray &text)
    {
        const QString path = dir.filePath(QString::fromLatin1(setting) + QStringLiteral(".lst"));
        QFile file(path);
        // A failed ASSERT here returns only from this helper, not from the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when file leaves this scope, before any delegate reads
        // it.
        file.write(text);
        (*kyv::ted::data::Settings::s_current)[QString::fromLatin1(setting)] = path;
    }
    // Writes the timbre type text that setMode reads back from the container.
    void storeTimbreType(const QString &text) { tone->setData(text, kyv::PsId::Tone::TimbreType.id, {}, 0, false); }

    zqtest::ProcessStateGuard guard;
    QTemporaryDir dir;
    std::unique_ptr<PsDataContainer> tone;
};

// Builds "<prefix><kind>Data<i>" for i below count, e.g. ("Melody", "User", 2) gives
// MelodyUserData0 and MelodyUserData1.
QStringList toneAreaNames(const char *prefix, const char *kind, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("%1%2Data%3").arg(QLatin1String(prefix), QLatin1String(kind)).arg(i);
    return names;
}

}  // namespace

// Type 1 has no row, and no row carries the piano category.
TEST_F(ToneNameDelegateTest, TheTimbreTableListsSixTimbresWithoutThePiano)
{
    ASSERT_EQ(s_timbreInfoList.size(), 6u);
    const QList<unsigned int> types{0, 2, 3, 4, 5, 6};
    const QList<PS::Category> categories{PS::Melody, PS::Drum, PS::Drawbar, PS::LayerTone, PS::Synth, PS::Sampling};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(s_timbreInfoList[row].timbreType, types.at(row)) << row;
        EXPECT_EQ(s_timbreInfoList[row].category, categories.at(row)) << row;
        // The names are the catalogue's, which setMode compares against.
        EXPECT_EQ(QString(s_timbreInfoList[row].name), PS::PsUtility::categoryInfo(categories.at(row)).name) << row;
        EXPECT_NE(s_timbreInfoList[row].category, PS::Piano);
    }
}

TEST_F(ToneNameDelegateTest, AListIsPresetsThenUserAreasThenStoreAreas)
{
    // The line starting with "#" is not a preset, leaving three presets.
    presetList("Melody_PresetList", "# factory tones\nGrand Piano\nBright Piano\nStrings\n");
    ToneParameterNameDelegate delegate;
    delegate.initialize();
    // With no setMode yet, the delegate starts on Melody.
    EXPECT_EQ(delegate.currentTimbre(), PS::Melody);
    const QStringList expected = QStringList{"Grand Piano", "Bright Piano", "Strings"}
                                 + toneAreaNames("Melody", "User", 2) + toneAreaNames("Melody", "Store", 100);
    // Three presets, two user areas and a hundred store areas make 105 entries, and each entry's
    // value is its index.
    EXPECT_EQ(delegate.getStringList(), expected);
    const QList<unsigned int> values = delegate.getPsValueList();
    ASSERT_EQ(values.size(), expected.size());
    for (int i = 0; i < values.size(); ++i)
        ASSERT_EQ(values.at(i), unsigned(i));
    // The first user area's number is the count of presets.
    EXPECT_EQ(values.at(expected.indexOf("MelodyUserData0")), 3u);
}

// A missing list file yields the single entry "/ERROR" in place of the presets, so the user areas
// start at index 1.
TEST_F(ToneNameDelegateTest, AnUnreadablePresetListLeavesOneErrorEntry)
{
    (*kyv::ted::data::Settings::s_current)[QStringLiteral("Melody_PresetList")] = dir.filePath("missing.lst");
    ToneParameterNameDelegate delegate;
    delegate.initialize();
    const QStringList names = delegate.getStringList();
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.at(0), QStringLiteral("/ERROR"));
    EXPECT_EQ(names.at(1), QStringLiteral("MelodyUserData0"));
    EXPECT_EQ(delegate.getPsValueList().at(1), 1u);
}

// Matching ignores letter case; "1", the empty text and "Piano" name no row of the table and fall
// back to Melody.
TEST_F(ToneNameDelegateTest, TheStoredTimbreTypeSelectsTheListInAnyLetterCase)
{
    presetList("Synth_PresetList", "Lead\nBass\n");
    ToneParameterNameDelegate delegate;
    delegate.initialize();
    struct Case {
        const char *storedType;
        PS::Category timbre;
    };
    for (const Case c : {Case{"synth", PS::Synth}, Case{"SYNTH", PS::Synth}, Case{"Drum", PS::Drum},
                         Case{"layertone", PS::LayerTone}, Case{"1", PS::Melody}, Case{"", PS::Melody},
                         Case{"Piano", PS::Melody}}) {
        SCOPED_TRACE(c.storedType);
        storeTimbreType(QString::fromLatin1(c.storedType));
        delegate.setMode(tone.get(), {}, 0);
        EXPECT_EQ(delegate.currentTimbre(), c.timbre);
        // Whatever timbre is chosen, the names and the values stay paired one to one.
        EXPECT_EQ(delegate.getStringList().size(), delegate.getPsValueList().size());
    }
    // Going back to Synth after the other timbres shows its own presets again, ahead of its user
    // areas.
    storeTimbreType(QStringLiteral("Synth"));
    delegate.setMode(tone.get(), {}, 0);
    EXPECT_EQ(delegate.getStringList().mid(0, 3), QStringList({"Lead", "Bass", "SynthUserData0"}));
}

// With the delegate assigned to TimbreNum, the container turns a stored number into a name using
// the stored timbre type: 2 is past Melody's two presets, so MelodyUserData0; it is past Drum's
// one preset, so DrumUserData1.
TEST_F(ToneNameDelegateTest, InstalledItConvertsNumbersByTheStoredTimbre)
{
    presetList("Melody_PresetList", "Grand Piano\nStrings\n");
    presetList("Drum_PresetList", "Standard Kit\n");
    auto *delegate = new ToneParameterNameDelegate;
    delegate->initialize();
    PsItemStringTable::s_instance.assignDelegate({PS::Tone, kyv::PsId::Tone::TimbreNum.id}, delegate);
    const unsigned int number = kyv::PsId::Tone::TimbreNum.id;

    storeTimbreType(QStringLiteral("Melody"));
    tone->setData(2u, number, {}, 0, false);
    EXPECT_EQ(tone->getData(number, {}, 0), QStringLiteral("MelodyUserData0"));
    storeTimbreType(QStringLiteral("Drum"));
    tone->setData(2u, number, {}, 0, false);
    EXPECT_EQ(tone->getData(number, {}, 0), QStringLiteral("DrumUserData1"));
    // The number itself is kept, whatever name it shows.
    EXPECT_EQ(tone->getDataAsPsValue(number, {}, 0), 2u);
}
