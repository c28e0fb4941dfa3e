/*
 * Checks CSourceGenerator, which turns parameter set files into C source text in three forms: one
 * set alone, a framed array of sets with its header and includes, or an enum of group indices
 * built from a name list. Each test writes tab-separated key and value set files into a temporary
 * directory and passes the generator a QIODevice. It then compares the text with literal
 * expectations, or with the category's template filled one mark at a time from a PsDataContainer
 * loaded from the same file. The generators open the device themselves and leave it closed, so the
 * fixture reads the buffer's data directly.
 */
#include "psdatatesthelpers.h"

#include "psdata/csourcegenerator.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatalist.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

class CSourceTest : public ::testing::Test
{
protected:
    // The generator's output is read as Latin-1.
    QString text() const { return QString::fromLatin1(buffer.data()); }
    QString writeSet(const QString &name, const QMap<QString, QString> &values) const
    {
        return writeLines(dir.filePath(name), values);
    }
    // QMap iterates keys in sorted order, so lines are written in key order, one "key<TAB>value"
    // per line. The path is returned even when the file could not be opened.
    static QString writeLines(const QString &path, const QMap<QString, QString> &values)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            for (auto it = values.begin(); it != values.end(); ++it)
                f.write((it.key() + '\t' + it.value() + '\n').toLatin1());
        return path;
    }
    // The template filled the slow way: replace the first remaining mark (and every copy
    // of it) until none is left.
    static QString fillRepeatedly(PS::Category category, const PsDataContainer &c)
    {
        // The template is raw bytes containing marks such as $$|TONE_LEVEL|0$$.
        QString t = QString::fromLatin1(CSourceGenerator::getTemplateData(category));
        const QRegularExpression mark(QStringLiteral("(\\$\\$[\\|:_0-9A-Z]+\\$\\$)"));
        const auto first = [&mark](const QString &s) {
            // Skipping the subject check avoids revalidating the whole string on every one of the
            // many matches.
            return mark.match(s, 0, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
        };
        // The loop ends because each replace removes every copy of the matched mark, and the
        // numbers put in place of it contain no "$$".
        for (QRegularExpressionMatch m = first(t); m.hasMatch(); m = first(t)) {
            const QString whole = m.captured(1);
            // The key is the mark without its dollar signs; for example, "$$|TONE_LEVEL|0$$"
            // becomes "|TONE_LEVEL|0".
            const QString key = QString(whole).remove(QStringLiteral("$$"));
            t.replace(whole, QString::number(c.getDataAsPsValue(key)));
        }
        return t;
    }

    zqtest::ProcessStateGuard guard;
    QTemporaryDir dir;
    QBuffer buffer;
};

// "//" followed by 78 '=' characters makes an 80-character rule line.
const QString kRule = QStringLiteral("//") + QString(78, QLatin1Char('='));

}  // namespace

TEST_F(CSourceTest, OneToneSetIsTheCommentLineAndTheFilledTemplate)
{
    // Line select gets two strings, so the "DSP" in the file loads as index 1.
    const uint lineSelect = PS::PsUtility::stringToId(PS::Tone, QStringLiteral("TONE_LINE_SELECT"));
    PsItemStringTable::s_instance.assign({PS::Tone, lineSelect}, {"Normal", "DSP"});
    const QString file = writeSet(QStringLiteral("Lead.tone"), {{"|TONE_SYS_FX_SEND_CHO_SEND|0", "12"},
                                                                {"|TONE_LINE_SELECT|0", "DSP"},
                                                                {"|TONE_NAME|0", "76"}});
    // generateOne opens the buffer itself and must close it before returning.
    CSourceGenerator::generateOne(PS::Tone, PS::Preset, file, &buffer, true);
    EXPECT_FALSE(buffer.isOpen());

    PsDataContainer expected(PS::Tone);
    expected.load(file, QString(), PS::Preset, 0);
    const QString filled = fillRepeatedly(PS::Tone, expected);
    // The output is a title of "// Tone 0  " and 50 dashes, then exactly the template as filled
    // the slow way.
    EXPECT_EQ(text(), QStringLiteral("// Tone 0  ") + QString(50, '-') + '\n' + filled);
    EXPECT_TRUE(text().contains("\n        12, // cho_send\n"));
    EXPECT_TRUE(text().contains("\n    1, // line_select\n"));  // the raw value, not "DSP"
    EXPECT_TRUE(text().contains("\n    127, // level\n"));      // a default
    EXPECT_FALSE(text().contains("$$"));
}

TEST_F(CSourceTest, FramedArrayWithAMissingSetAndTheAllTemplate)
{
    // The second path does not exist, so its set is written with every value 0.
    const QString a = writeLines(dir.filePath("a.all"), {{"|ALL_ADDRESS|0", "4096"}, {"|ALL_SIZE|0", "77"}});
    CSourceGenerator::generate(PS::All, PS::Preset, {a, dir.filePath("missing.all")}, &buffer, true);
    const QString set0 = "{ //All\n    4096, // address\n    77, // size\n}, //end of All\n\n";
    const QString set1 = "{ //All\n    0, // address\n    0, // size\n}, //end of All\n\n";
    EXPECT_EQ(text(), kRule + "\n// All Parameter Set Preset Data.\n// This file is auto-generated. Don't edit!\n" + kRule
                          + "\n\n#include \"psdir.h\"\n#include \"ps_all.h\"\n\n"
                            "const All AllPresetData[PS_ALL_PRESET_NUM] = {\n"
                          + "// All 0  " + QString(50, '-') + '\n' + set0 + "// All 1  " + QString(50, '-') + '\n'
                          + set1 + "};\n");

    QBuffer empty;
    // An empty list still produces the header, the includes and an empty initializer. The user
    // array here has no const.
    CSourceGenerator::generate(PS::Tone, PS::User, {}, &empty, false);
    EXPECT_TRUE(QString::fromLatin1(empty.data()).endsWith("#include \"ps_tone.h\"\n\nTone ToneUserData[PS_TONE_USER_NUM] = {\n};\n"));
}

// A set file may hold a value its parameter cannot take (written by hand, or by another
// program). The editors show and send the nearest value inside the range; the C source,
// framed or one set alone (the main program's export), writes that value too.
TEST_F(CSourceTest, AValueOutsideItsRangeIsWrittenAsTheNearestInside)
{
    // 999 and 4000 are cut to the maximum, 127. 15 goes to 8, a maximum below what the field's
    // bits could hold. 90 lies in range and stays as it is.
    const struct {
        const char *what;
        const char *key;
        const char *stored;
        const char *line;  // the output line of the value
    } cases[] = {
        {"above the maximum", "|TONE_LEVEL|0", "999", "\n    127, // level\n"},
        {"far above, in a group", "|TONE_SYS_FX_SEND_CHO_SEND|0", "4000", "\n        127, // cho_send\n"},
        {"above a maximum below the bit width", "0|TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX|0", "15",
         "\n                    8, // parameter_index\n"},
        {"in range, as it stands", "|TONE_LEVEL|0", "90", "\n    90, // level\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Lead.tone is rewritten for each case, together with one in-range value that must pass
        // through unchanged.
        const QString file = writeSet(QStringLiteral("Lead.tone"),
                                      {{QString::fromLatin1(c.key), QString::fromLatin1(c.stored)},
                                       {"|TONE_MODULATION_SW_DEPTH|0", "33"}});
        const QString other = writeSet(QStringLiteral("Pad.tone"), {{"|TONE_LEVEL|0", "100"}});
        const QString line = QString::fromLatin1(c.line);
        const QString stored = QStringLiteral(" ") + QString::fromLatin1(c.stored) + QStringLiteral(", //");

        QBuffer one;
        CSourceGenerator::generateOne(PS::Tone, PS::Preset, file, &one, true);
        const QString oneText = QString::fromLatin1(one.data());
        EXPECT_TRUE(oneText.contains(line)) << oneText.toStdString();
        EXPECT_TRUE(oneText.contains(QStringLiteral("\n        33, // depth\n"))) << "the other values stay";

        QBuffer framed;
        // Pad.tone comes first, so the set under test appears as "Tone 1".
        CSourceGenerator::generate(PS::Tone, PS::Preset, {other, file}, &framed, true);
        const QString framedText = QString::fromLatin1(framed.data());
        const qsizetype second = framedText.indexOf(QStringLiteral("// Tone 1  "));
        ASSERT_GT(second, 0);
        EXPECT_TRUE(framedText.mid(second).contains(line)) << framedText.mid(second).toStdString();
        EXPECT_TRUE(framedText.left(second).contains(QStringLiteral("\n    100, // level\n")));
        // The in-range case is skipped here, since its stored value is the one that is written.
        if (!line.contains(stored)) {
            EXPECT_FALSE(framedText.contains(stored)) << "the value out of range is nowhere";
        }
    }
}

// Sets a program computed itself are written as they stand: a wave's place past the
// address range is no value to bring into it unseen.
TEST_F(CSourceTest, ComputedSetsAskedAsStoredKeepTheirValues)
{
    const QString file = writeLines(dir.filePath("0"),
                                    {{"|WAVEDATA_INFO_AREA|0", "2"},
                                     {"|WAVEDATA_INFO_ADDRESS|0", "20000000"},
                                     {"|WAVEDATA_INFO_SIZE|0", "4096"}});
    // AsStored writes the address exactly as the file holds it.
    CSourceGenerator::generate(PS::WaveData, PS::Preset, {file}, &buffer, true,
                               CSourceGenerator::Values::AsStored);
    EXPECT_TRUE(text().contains("\n        20000000, // address\n")) << text().toStdString();
    QBuffer fitted;
    // By default the address is brought to 16777215, which is 2^24 - 1, while the size inside its
    // range stays at 4096.
    CSourceGenerator::generate(PS::WaveData, PS::Preset, {file}, &fitted, true);
    EXPECT_TRUE(fitted.data().contains("\n        16777215, // address\n")) << fitted.data().toStdString();
    EXPECT_TRUE(fitted.data().contains("\n        4096, // size\n"));
}

// The slow way costs a minute on the piano template under the sanitizers; there the
// drum template, with the same kind of multi-block keys, checks the same thing.
#if defined(__SANITIZE_ADDRESS__)
#define ZQ_CSOURCE_SMALL_CASE 1
#endif

// The fast fill must equal the mark-by-mark replacement, even with keys that carry several block
// indices before the name.
TEST_F(CSourceTest, PianoSetEqualsTheRepeatedReplacement)
{
#if defined(ZQ_CSOURCE_SMALL_CASE)
    const PS::Category category = PS::Drum;
    const QString title = QStringLiteral("// Drum 0  ");
    const QString file = writeLines(dir.filePath("d.drum"), {{"127:3|DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "99"},
                                                           {"|DRUM_LFO_VIB_WAVE|0", "3"}});
#else
    const PS::Category category = PS::Piano;
    const QString title = QStringLiteral("// Piano 0  ");
    const QString file = writeLines(dir.filePath("p.piano"), {{"1:127:3|PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL|0", "99"},
                                                            {"|PIANO_LFO_VIB_WAVE|0", "3"}});
#endif
    // The User area without const is written to the fixture buffer as a single set.
    CSourceGenerator::generateOne(category, PS::User, file, &buffer, false);
    PsDataContainer expected(category);
    expected.load(file, QString(), PS::User, 0);
    EXPECT_EQ(text(), title + QString(50, '-') + '\n' + fillRepeatedly(category, expected));
    EXPECT_TRUE(text().contains(QStringLiteral("99")));
}

TEST_F(CSourceTest, GroupHeaderExampleAndNoGroups)
{
    // "$group" lines name a group and are not counted as names: ten piano names, then twenty organ
    // names.
    QByteArray list = "$group Piano\n";
    for (int i = 0; i < 10; ++i)
        list += "P" + QByteArray::number(i) + '\n';
    list += "$group Organ\n";
    for (int i = 0; i < 20; ++i)
        list += "O" + QByteArray::number(i) + '\n';
    const QString path = dir.filePath("tone.lst");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(list);
    f.close();
    PsDataList names;
    names.load(path);
    ASSERT_EQ(names.names().size(), 30);

    CSourceGenerator::generateGroupHeader(PS::Tone, PS::Preset, names, &buffer);
    // BEGIN and END are inclusive indices into the list, Piano 0 to 9 and Organ 10 to 29. The last
    // enumerator has no trailing comma.
    EXPECT_EQ(text(), kRule + "\n// Tone Parameter Set Preset Group Indices.\n// This file is auto-generated. Don't edit!\n"
                          + kRule
                          + "\n\nenum {\n"
                            "    PS_TONE_PRESET_GROUP_PIANO_BEGIN = 0,\n"
                            "    PS_TONE_PRESET_GROUP_PIANO_END = 9,\n"
                            "    PS_TONE_PRESET_GROUP_ORGAN_BEGIN = 10,\n"
                            "    PS_TONE_PRESET_GROUP_ORGAN_END = 29\n"
                            "};\n\n");

    QBuffer untouched;
    // With no names the device is never opened and nothing is written.
    CSourceGenerator::generateGroupHeader(PS::Tone, PS::Preset, PsDataList(), &untouched);
    EXPECT_FALSE(untouched.isOpen());
    EXPECT_TRUE(untouched.data().isEmpty());
}

TEST_F(CSourceTest, UnopenableDeviceThrowsItsErrorText)
{
    // The folders do not exist, so opening fails and generate throws the device's error text as a
    // QString.
    QFile blocked(dir.filePath("no/such/folder/out.c"));
    try {
        CSourceGenerator::generate(PS::Tone, PS::Preset, {}, &blocked, true);
        FAIL() << "no exception";
    } catch (const QString &error) {
        EXPECT_FALSE(error.isEmpty());
    }
}
