/*
 * Tests how tone numbers map to a category plus an area within it, and back again. This is checked
 * for the models reached through mx851Info, mx851Info2, mx852Info and mx852Info2, and through
 * ToneAreaConverter by folder name. The cases pin single mappings and walk every area of each
 * category in both directions. They also check the fallback for an unknown folder and concurrent
 * first lookups from several threads. The store-area offsets and MelodyUserAreaConverter's area
 * and type mapping are tested as well.
 */
#include "base/melodyuserareaconverter.h"
#include "base/mx851info.h"
#include "base/mx851info2.h"
#include "base/mx852info.h"
#include "base/mx852info2.h"
#include "base/toneareaconverter.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <vector>

using namespace kyv::vyro::data;
namespace PS = kyv::vyro::sysex::PS;

TEST(ToneArea, ToneNumbersToTimbreAreas)
{
    struct Case {
        int tone;
        PS::Category category;
        int area;
    };
    // Each category covers one or more tone ranges: for example, Synth areas 0–99 are tones 0–99
    // and areas 100–199 are tones 429–528, so tone 429 is Synth area 100.
    const Case cases[] = {
        {0, PS::Synth, 0}, {99, PS::Synth, 99}, {429, PS::Synth, 100}, {528, PS::Synth, 199},
        {100, PS::Melody, 0}, {399, PS::Melody, 299}, {529, PS::Melody, 300}, {628, PS::Melody, 399},
        {400, PS::Drum, 0}, {419, PS::Drum, 19}, {639, PS::Drum, 20}, {648, PS::Drum, 29},
        {629, PS::Sampling, 0}, {638, PS::Sampling, 9}, {427, PS::Sampling, 10},
        // Tones in no line.
        {420, PS::System, 0}, {426, PS::System, 0}, {428, PS::System, 0},
        {649, PS::System, 0}, {673, PS::System, 0}, {-1, PS::System, 0}, {100000, PS::System, 0},
    };
    // Both mx852 variants must give the same answer for every case.
    for (const KeyboardInfo *info : {static_cast<const KeyboardInfo *>(mx852Info()), static_cast<const KeyboardInfo *>(mx852Info2())}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.tone);
            EXPECT_EQ(info->toneAreaToTimbreCategory(c.tone), c.category);
            EXPECT_EQ(info->toneAreaToTimbreArea(c.tone), c.area);
            // Only listed tones are mapped back, because System area 0 stands for every unlisted
            // tone and cannot return to one of them.
            if (c.category != PS::System) {
                EXPECT_EQ(info->timbreAreaToToneArea(c.category, c.area), c.tone);
            }
        }
    }
}

TEST(ToneArea, EveryListedAreaRoundTrips)
{
    struct Line {
        PS::Category category;
        int count;
    };
    // The counts are the number of areas in each category on mx852.
    for (const Line &line : {Line{PS::Synth, 200}, Line{PS::Melody, 400}, Line{PS::Drum, 30}, Line{PS::Sampling, 11}}) {
        for (int area = 0; area < line.count; ++area) {
            const int tone = mx852Info()->timbreAreaToToneArea(line.category, area);
            ASSERT_GE(tone, 0);
            EXPECT_EQ(mx852Info()->toneAreaToTimbreCategory(tone), line.category);
            EXPECT_EQ(mx852Info()->toneAreaToTimbreArea(tone), area);
        }
        // Just past the end of the line, and before its start: no tone, no read outside.
        EXPECT_EQ(mx852Info()->timbreAreaToToneArea(line.category, line.count), -1);
        EXPECT_EQ(mx852Info()->timbreAreaToToneArea(line.category, -1), -1);
    }
    // LayerTone and Patch have no tone range and give -1.
    EXPECT_EQ(mx852Info()->timbreAreaToToneArea(PS::LayerTone, 0), -1);
    EXPECT_EQ(mx852Info()->timbreAreaToToneArea(PS::Patch, 0), -1);
}

TEST(ToneArea, SiblingTableAndMissingTable)
{
    // mx851 has a Drawbar category and ranges of its own: Melody area 499 is tone 938 and Drum
    // area 20 is tone 909.
    EXPECT_EQ(mx851Info()->toneAreaToTimbreCategory(150), PS::Drawbar);
    EXPECT_EQ(mx851Info2()->toneAreaToTimbreArea(729), 50);
    EXPECT_EQ(mx851Info()->timbreAreaToToneArea(PS::Melody, 499), 938);
    EXPECT_EQ(mx851Info()->timbreAreaToToneArea(PS::Drum, 20), 909);

    const QString missing = QStringLiteral("no-such-model");
    // An unknown model name gives the same fallback as an unlisted tone: System, area 0, and -1 in
    // the reverse direction.
    EXPECT_EQ(ToneAreaConverter::toneAreaToTimbreCategory(missing, 0), PS::System);
    EXPECT_EQ(ToneAreaConverter::toneAreaToTimbreArea(missing, 0), 0);
    EXPECT_EQ(ToneAreaConverter::timbreAreaToToneArea(missing, PS::Synth, 0), -1);
}

TEST(ToneArea, ConcurrentFirstLookupsAgree)
{
    std::atomic<int> wrong{0};
    std::vector<QThread *> threads;
    // Three threads query 851 and three query 852, so first lookups for both models run
    // concurrently.
    for (int i = 0; i < 6; ++i) {
        const QString folder = (i % 2) ? QStringLiteral("852") : QStringLiteral("851");
        threads.push_back(QThread::create([folder, &wrong] {
            for (int n = 0; n < 200; ++n) {
                // Synth area 100 is tone 429 on 852 and 629 on 851; any other answer counts as
                // wrong.
                if (ToneAreaConverter::timbreAreaToToneArea(folder, PS::Synth, 100) != (folder == QLatin1String("852") ? 429 : 629))
                    ++wrong;
                // The result is ignored; this only mixes lookups of unknown names (other0 to
                // other4) in with the known ones.
                ToneAreaConverter::toneAreaToTimbreArea(QStringLiteral("other%1").arg(n % 5), n);
            }
        }));
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        // Each thread is waited for before it is deleted, since QThread::create leaves ownership
        // with the caller.
        delete t;
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ToneArea, CorrespondingAreaAndUiCategory)
{
    // Converting to Tone turns a category area into its tone (Melody 300 → 529, Sampling 10 →
    // 427). Converting to the same category returns the area itself. Synth 500 lies past the Synth
    // range and gives -1.
    EXPECT_EQ(mx852Info()->correspondingArea(PS::Melody, 300, PS::Tone), 529);
    EXPECT_EQ(mx852Info()->correspondingArea(PS::Melody, 300, PS::Melody), 300);
    EXPECT_EQ(mx852Info()->correspondingArea(PS::Sampling, 10, PS::Tone), 427);
    EXPECT_EQ(mx852Info()->correspondingArea(PS::Synth, 500, PS::Tone), -1);

    PS::Category category = PS::NoCategory;
    int area = -7;
    // Tone 639 is split into Drum area 20; a Patch area passes through unchanged.
    mx852Info()->convertToUiCategory(PS::Tone, 639, &category, &area);
    EXPECT_EQ(category, PS::Drum);
    EXPECT_EQ(area, 20);
    mx852Info()->convertToUiCategory(PS::Patch, 12, &category, &area);
    EXPECT_EQ(category, PS::Patch);
    EXPECT_EQ(area, 12);
}

TEST(ToneArea, StorePlacement)
{
    for (const KeyboardInfo *info : {static_cast<const KeyboardInfo *>(mx852Info()), static_cast<const KeyboardInfo *>(mx852Info2())}) {
        // On both mx852 variants the Drum store offset is 210, and Melody store area a is tone
        // store area a + 100, so tone store area 150 maps back to Melody 50.
        EXPECT_EQ(info->drumStoreAreaOffsetForTone(), 210);
        EXPECT_EQ(info->melodyStoreAreaToToneStoreArea(0), 100);
        EXPECT_EQ(info->toneStoreAreaToMelodyStoreArea(150), 50);
        // The placement agrees with the table: store tone a is tone 429 + a.
        EXPECT_EQ(info->toneAreaToTimbreCategory(429 + info->melodyStoreAreaToToneStoreArea(0)), PS::Melody);
        EXPECT_EQ(info->toneAreaToTimbreArea(429 + info->melodyStoreAreaToToneStoreArea(0)), 300);
        EXPECT_EQ(info->toneAreaToTimbreArea(429 + info->drumStoreAreaOffsetForTone()), 20);
    }
    // mx851 places them differently: Melody store area 110 is tone store area 220, and 215 maps to
    // no Melody area.
    EXPECT_EQ(mx851Info()->melodyStoreAreaToToneStoreArea(110), 220);
    EXPECT_EQ(mx851Info2()->toneStoreAreaToMelodyStoreArea(215), -1);
}

TEST(MelodyUserArea, AreaMappingAndTypes)
{
    struct AreaCase {
        int melody, tone;
    };
    // Melody areas 0–109 are tone areas 100–209, and from 110 on the offset is 110, so tone areas
    // 210–219 belong to no Melody area.
    for (const AreaCase &c : {AreaCase{0, 100}, AreaCase{109, 209}, AreaCase{110, 220}, AreaCase{111, 221}})
        EXPECT_EQ(MelodyUserAreaConverter::melodyAreaToToneArea(c.melody), c.tone) << c.melody;

    struct ToneCase {
        int tone, melody;
    };
    for (const ToneCase &c : {ToneCase{99, -1}, ToneCase{100, 0}, ToneCase{209, 109}, ToneCase{210, -1},
                              ToneCase{215, -1}, ToneCase{219, -1}, ToneCase{220, 110}, ToneCase{-5, -1}})
        EXPECT_EQ(MelodyUserAreaConverter::toneAreaToMelodyArea(c.tone), c.melody) << c.tone;

    struct TypeCase {
        int area;
        MelodyUserAreaConverter::MelodyType type;
        const char *text;
    };
    // Areas 0 and 101 are Various; 102 and -1 have no type and print as "Unknown".
    for (const TypeCase &c : {TypeCase{0, MelodyUserAreaConverter::Various, "Various"},
                              TypeCase{101, MelodyUserAreaConverter::Various, "Various"},
                              TypeCase{102, MelodyUserAreaConverter::NoType, "Unknown"},
                              TypeCase{-1, MelodyUserAreaConverter::NoType, "Unknown"}}) {
        EXPECT_EQ(MelodyUserAreaConverter::melodyType(c.area), c.type) << c.area;
        EXPECT_EQ(MelodyUserAreaConverter::melodyTypeToString(c.type), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(MelodyUserAreaConverter::melodyTypeToString(MelodyUserAreaConverter::Piano), QStringLiteral("Piano"));
    EXPECT_EQ(MelodyUserAreaConverter::melodyTypeToString(MelodyUserAreaConverter::Strings), QStringLiteral("Strings"));
    EXPECT_EQ(MelodyUserAreaConverter::melodyTypeToString(MelodyUserAreaConverter::Guitar), QStringLiteral("Guitar"));
    EXPECT_EQ(MelodyUserAreaConverter::melodyTypeToString(MelodyUserAreaConverter::Lead), QStringLiteral("Lead"));
    // A value outside the named types prints as an empty string, unlike NoType.
    EXPECT_EQ(MelodyUserAreaConverter::melodyTypeToString(MelodyUserAreaConverter::MelodyType(7)), QString());
}
