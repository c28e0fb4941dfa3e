/*
 * Checks the Qt resources built into the program. Text lists, images, LCD screens and the revision
 * file must open with the expected content, while chosen paths must be empty or absent. Small and
 * large category pictures must share their main colour. readResource reports whether a path opened
 * as well as returning its bytes, so an empty file can be told apart from a missing one. Long path
 * lists are built from space-separated words and per-model loops, and each failure names its path.
 */
#include "base/mx851info.h"
#include "base/mx852info.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

using namespace kyv::vyro::data;

namespace {

// Returns an empty array when the path cannot be opened. The optional flag carries the open
// result, which the bytes alone cannot show for an empty file.
QByteArray readResource(const QString &path, bool *opened = nullptr)
{
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (opened)
        *opened = ok;
    return ok ? file.readAll() : QByteArray();
}

QStringList words(const char *text)
{
    // Empty parts are skipped, so adjacent string literals that each end with a space can form one
    // long list of names.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

TEST(Resources, TextResourcesOpenWithContent)
{
    QStringList paths = {
        ":/852/ToneArea.txt", ":/851/ToneArea.txt", ":/dsp/dsp.lst", ":/dsp/Wah_Tremolo.pls",
        ":/tmpl/ps_tone.c.tmpl", ":/tmpl/ps_all.c.tmpl", ":/list/lfowave.lst", ":/list/table.lst",
        ":/list/filter_table.lst", ":/bitplace/tone.csv", ":/bitplace/waveparam.csv",
    };
    // Each of the 14 per-model names is tried under both :/852 and :/851. Together with the 11
    // fixed paths and the 6 compatibility tables for three oscillator kinds in both directions,
    // this gives 45 paths.
    const QStringList perModel = words(
        "PresetPatchNameList.txt PresetSynthNameList.txt PresetMelodyNameList.txt PresetDrumNameList.txt "
        "PresetDspNameList.txt PresetPhraseNameList.txt PresetStepSeqNameList.txt PresetArpeggioNameList.txt "
        "SynthOscSplits.txt PcmOscSplits.txt NoiseOscSplits.txt LayerToneSplits.txt SplitsReverseList.txt "
        "DrumInsts.txt");
    for (const QString &model : {QStringLiteral("852"), QStringLiteral("851")})
        for (const QString &name : perModel)
            paths.append(QStringLiteral(":/%1/%2").arg(model, name));
    for (const char *kind : {"SynthOscSplits", "PcmOscSplits", "NoiseOscSplits"})
        for (const char *direction : {"851to852", "852to851"})
            paths.append(QStringLiteral(":/compatibility/%1%2.csv").arg(QLatin1String(kind), QLatin1String(direction)));

    for (const QString &path : paths) {
        bool opened = false;
        const QByteArray data = readResource(path, &opened);
        // Each path must both open and hold bytes, so an empty placeholder file fails here even
        // though it opens.
        EXPECT_TRUE(opened) << path.toStdString();
        EXPECT_FALSE(data.isEmpty()) << path.toStdString();
    }
}

TEST(Resources, EmptyListsAndAbsentPaths)
{
    // Present but empty: the supported model has no drawbar or layer presets.
    for (const char *path : {":/852/PresetDrawbarNameList.txt", ":/852/PresetLayerNameList.txt"}) {
        bool opened = false;
        // Both lists read back empty, but the flag shows the files exist.
        EXPECT_TRUE(readResource(QString::fromLatin1(path), &opened).isEmpty()) << path;
        EXPECT_TRUE(opened) << path;
    }
    // The LCD series stops at index 70, so index 71 must be absent. The all pictures exist only
    // with the 851 suffix and in plain form, not with the 852 suffix.
    QStringList absent = {
        ":/lcd/all_save_71.lcd", ":/lcd/all_load_71.lcd", ":/images/all16_852.png", ":/images/all24_852.png",
        ":/empty/852/Untitled.ZLT", ":/empty/852/Untitled.ZDO", ":/empty/852/Untitled.ZAL",
    };
    // Only thirteen categories have a bit-placement table.
    for (const QString &word : words("all arpeggiodir fxu keyscanner lcdcontroller musicpreset phrasedir piano "
                                     "registration rhythm scaletune sequence split stepseq stepseqchain system"))
        absent.append(QStringLiteral(":/bitplace/%1.csv").arg(word));
    for (const QString &path : absent) {
        // The flag starts true, so the check passes only if readResource actually reported a
        // failed open.
        bool opened = true;
        readResource(path, &opened);
        EXPECT_FALSE(opened) << path.toStdString();
    }
}

TEST(Resources, LcdImagesAreBlankScreensOf280Bytes)
{
    QStringList names = {"loading.lcd", "saving.lcd", "deleting.lcd", "test1.dat", "test4.dat"};
    // n runs from 0 to 70 inclusive, giving 71 load and 71 save screens plus five fixed names, 147
    // files in all. Each must be exactly 280 zero bytes, so a missing file fails as well.
    for (int n = 0; n <= 70; ++n) {
        names.append(QStringLiteral("all_load_%1.lcd").arg(n));
        names.append(QStringLiteral("all_save_%1.lcd").arg(n));
    }
    for (const QString &name : names) {
        const QByteArray image = readResource(QStringLiteral(":/lcd/") + name);
        EXPECT_EQ(image, QByteArray(280, '\0')) << name.toStdString();
    }
}

TEST(Resources, ImagesLoad)
{
    QStringList paths;
    const QStringList names = words(
        "all.png all16.png all16_851.png all24.png all24_851.png appicon.png arpeggiator16.png arpeggiator24.png "
        "arrowleft.png arrowright.png audio_left.png audio_right.png audiostop.png batu.png button_default.png "
        "button_redo.png button_store.png button_undo.png chain16.png chain24.png drawbar.png drawbar16.png "
        "drawbar24.png drum16.png drum24.png drumwave.png dsp.png dsp16.png dsp24.png kbdbig.png kbdbig_851.png "
        "kbdbig_852.png keyboard.png keyboard_851.png keyboard_852.png layertone16.png layertone24.png left.png "
        "looperplay.png looperstop.png minus.png mixer.png mode_backup851.png mode_parameteredit.png "
        "mode_phrase.png mode_userwave.png mps16.png mps24.png package.png package16.png package_new.png "
        "package_open.png parameter_editor.png pc.png performance16_851.png performance16_852.png "
        "performance24_851.png performance24_852.png phrase16.png phrase24.png plus.png recorder.png "
        "recorder2.png recorder3.png recorder4.png recorder5.png registration.png registration16.png "
        "registration24.png reload.png rhythm.png rhythm16.png rhythm24.png right.png save.png savepackage.png "
        "scale16.png scale24.png scaletune.png scaletune2.png scaletune3.png scaletune4.png sd.png sdcard.png "
        "seq16.png seq24.png setting16.png setting24.png smf.png space24.png spacer_v24.png splitbar1.png "
        "splitbar2.png splitbar3.png stepseq16.png stepseq24.png synth16.png synth24.png tab_audio.png "
        "tab_backup.png tab_backup851.png tab_packageedit.png tab_packagetransfer.png tab_preference.png "
        "tab_transfer.png tone.png tone16.png tone24.png tonewave.png trash.png trash2.png userwave16.png "
        "userwave24.png windowicon_851.png windowicon_852.png wv7.png app851.ico");
    // The count guards the word list: a lost space that merges two names, or a dropped name,
    // changes it.
    ASSERT_EQ(names.size(), 117);
    for (const QString &name : names)
        paths.append(QStringLiteral(":/images/") + name);
    // Icon paths from both descriptions are loaded too, so an image renamed without the matching
    // description change fails here.
    for (const KeyboardInfo *info : {static_cast<const KeyboardInfo *>(mx852Info()), static_cast<const KeyboardInfo *>(mx851Info())})
        paths << info->mainWindowIconResourcePath() << info->smallKeyboardIconResourcePath()
              << info->bigKeyboardIconResourcePath();
    paths << ":/glass.png" << ":/swon.png" << ":/swoff.png" << ":/DrawbarTypeNormal.png" << ":/DrawbarTypeVintage.png";
    for (const QString &path : paths)
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}

namespace {
// The colour most opaque pixels of a picture have.
QRgb resourcesMainColour(const QImage &image)
{
    // Only fully opaque pixels are counted, so edges blended with transparency do not decide the
    // result. Only a strictly larger count replaces the best colour, so a tie goes to whichever
    // colour the hash visits first. An image with no opaque pixel yields 0.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255)
                ++counts[pixel];
        }
    }
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}
}  // namespace

// The small and the large picture of one category have one colour, so a list and a
// selector show the same category alike.
TEST(Resources, CategoryPicturesShareTheirColourAcrossSizes)
{
    // A stem may carry a model suffix after '@'. For example, "all@_851" gives base "all" and
    // suffix "_851", so the pair compared is all16_851.png and all24_851.png. Without '@',
    // section(1) is empty and the plain names are used.
    const QStringList stems = words("all all@_851 arpeggiator chain drawbar drum dsp layertone mps performance@_851 "
                                    "performance@_852 phrase registration rhythm scale seq setting stepseq synth "
                                    "tone userwave");
    for (const QString &stem : stems) {
        const QString base = stem.section(QLatin1Char('@'), 0, 0);
        const QString model = stem.section(QLatin1Char('@'), 1);
        const QString prefix = QStringLiteral(":/images/") + base;
        const QImage small(prefix + QStringLiteral("16") + model + QStringLiteral(".png"));
        const QImage large(prefix + QStringLiteral("24") + model + QStringLiteral(".png"));
        // The test stops at the first missing picture, because comparing the colours of a null
        // image would say nothing.
        ASSERT_FALSE(small.isNull()) << stem.toStdString();
        ASSERT_FALSE(large.isNull()) << stem.toStdString();
        EXPECT_EQ(resourcesMainColour(small), resourcesMainColour(large)) << stem.toStdString();
    }
}

TEST(Resources, RevisionIsSevenHexDigitsAndALineBreak)
{
    const QByteArray revision = readResource(QStringLiteral(":/revision.txt"));
    // The text must be seven lower-case hex digits followed by a newline, with nothing before
    // them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{7}\\n$")).match(QString::fromLatin1(revision)).hasMatch())
        << revision.constData();
}

TEST(Resources, QuotedRowsOfTheWaveAndInstrumentLists)
{
    // The split lists are tab-separated rows. The checks pin the first rows of each list and one
    // row deep in the PCM list. The reverse list's row "874\t1956" pairs the Shamisen 3 row's
    // third field, 874, with its first field, 1956.
    const QString synth = QString::fromLatin1(readResource(QStringLiteral(":/852/SynthOscSplits.txt")));
    EXPECT_TRUE(synth.startsWith(QStringLiteral("1\tSin Wave\t17\t0\t1\n2\tSin Wave-L\t18\t1\t1\n3\tSin Wave-B\t19\t2\t1\n")));
    EXPECT_TRUE(QString::fromLatin1(readResource(QStringLiteral(":/852/NoiseOscSplits.txt"))).startsWith(QStringLiteral("767\tWhite Noise\t3\t0\t1\n")));
    const QString pcm = QString::fromLatin1(readResource(QStringLiteral(":/852/PcmOscSplits.txt")));
    EXPECT_TRUE(pcm.startsWith(QStringLiteral("781\tSt.GrPno-Lt1\t521\t0\t0\n")));
    EXPECT_TRUE(pcm.contains(QStringLiteral("\n1956\tShamisen 3\t874\t")));
    EXPECT_TRUE(QString::fromLatin1(readResource(QStringLiteral(":/852/SplitsReverseList.txt"))).contains(QStringLiteral("\n874\t1956\n")));
    const QString drums = QString::fromLatin1(readResource(QStringLiteral(":/852/DrumInsts.txt")));
    EXPECT_TRUE(drums.startsWith(QStringLiteral("0\tBlank Inst\n81\tStd1 Kick1-L\n82\tStd1 Kick1-M\n")));
    EXPECT_TRUE(drums.endsWith(QStringLiteral("\n724\tUserWaveR-5\n")));
    // The drum list has 756 rows, each ending with a newline, and the last row is UserWaveR-5.
    EXPECT_EQ(drums.count(QLatin1Char('\n')), 756);
}
