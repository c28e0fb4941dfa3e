// Mirroring between a DSP record and a tone's DSP fields: keys exchanged, nothing sent,
// the name copied whole on its last element, and the name set from the algorithm.
#include "dsppagetest.h"

#include <gtest/gtest.h>

namespace dsppagetest {

class DspMirrorTest : public DspPageFixture
{
protected:
    // A tone's set as its own page fills it: the tone's lists are installed by a tone
    // DSP page, kept alive beside the page under test.
    void buildTone()
    {
        // The tone page gets the DSP list resource path before its record is attached and its
        // lists are reloaded. The tone record is unlocked and has sending disabled, so setData on
        // it never sends.
        tonePage = std::make_unique<kyv::ted::gui::ToneDspEditorWidget>();
        tonePage->m_dspListResourcePath = QStringLiteral(":/dsp/dsp.lst");
        tone = new kyv::ted::data::PsDataContainer(PS::Tone, tonePage.get());
        tonePage->setPsData(tone);
        tonePage->reloadListItems();
        tone->unlock();
        tone->disableSend();
    }
    // The tone page goes before the base teardown, together with the record created under it.
    void TearDown() override
    {
        tonePage.reset();
        DspPageFixture::TearDown();
    }
    // Sends of both the DSP and the tone category count. A mirror must produce none of either.
    int dspSends()
    {
        int n = 0;
        for (const auto &s : sends())
            n += s[0] == PS::Dsp || s[0] == PS::Tone ? 1 : 0;
        return n;
    }

    std::unique_ptr<kyv::ted::gui::ToneDspEditorWidget> tonePage;
    kyv::ted::data::PsDataContainer *tone = nullptr;
};

// The tone algorithm at id 11 maps to the DSP algorithm at id 2. An unchanged sendEnableCount
// shows that the sync never toggled sending.
TEST_F(DspMirrorTest, AToneAlgorithmReachesTheDspPageUnsent)
{
    buildTone();
    build();
    tone->setData(QStringLiteral("Wah-Auto Pan"), 11, {}, 0, false);
    clearSent();
    const int counter = container->sendEnableCount();
    page->syncDspData(tone, QStringLiteral("|TONE_DSP_ALGORITHM|0"));
    EXPECT_EQ(stored(2), QStringLiteral("Wah-Auto Pan"));
    EXPECT_EQ(algorithm()->currentText(), QStringLiteral("Wah-Auto Pan"));
    EXPECT_TRUE(page->parameter7Units().at(6)->isValid()) << "the page applied the new algorithm";
    EXPECT_EQ(dspSends(), 0);
    EXPECT_EQ(container->sendEnableCount(), counter);

    // Blocks and indices stay; keys of the wrong side change nothing.
    tone->setData(QStringLiteral("77"), 15, {0}, 0, false);
    // The block in front of the key carries over. Tone id 15 in block 0 or 1 lands in DSP id 6 of
    // the same block, and block 1 is what the on value dial shows.
    page->syncDspData(tone, QStringLiteral("0|TONE_DSP_PANEL_SW_ASSIGN_ON_VALUE|0"));
    EXPECT_EQ(stored(6, {0}), QStringLiteral("77"));
    tone->setData(QStringLiteral("66"), 15, {1}, 0, false);
    page->syncDspData(tone, QStringLiteral("1|TONE_DSP_PANEL_SW_ASSIGN_ON_VALUE|0"));
    EXPECT_EQ(stored(6, {1}), QStringLiteral("66"));
    EXPECT_EQ(page->rotarySwOnValueDial()->value(), 66);
    const QMap<QString, QString> before = container->data();
    // A tone key without a DSP counterpart, a DSP key from the DSP record itself, and a DSP key
    // from the tone record all leave the data unchanged.
    page->syncDspData(tone, QStringLiteral("|TONE_LEVEL|0"));
    page->syncDspData(container, QStringLiteral("|DSP_DSP_REV_SEND|0"));
    page->syncDspData(tone, QStringLiteral("|DSP_DSP_REV_SEND|0"));
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(dspSends(), 0);
    EXPECT_EQ(container->sendEnableCount(), counter);
}

TEST_F(DspMirrorTest, ADspAlgorithmReachesTheTonePage)
{
    build();
    container->setData(QStringLiteral("Chorus"), 2, {}, 0, false);
    // The DSP page is kept alive in source, and its record is saved as dsp before build(true)
    // makes a tone-side page with its own record.
    auto source = std::unique_ptr<kyv::ted::gui::DspEditorWidget>(page.release());
    kyv::ted::data::PsDataContainer *dsp = container;
    build(true);
    clearSent();
    page->syncDspData(dsp, QStringLiteral("|DSP_DSP_ALGORITHM|0"));
    EXPECT_EQ(stored(11), QStringLiteral("Chorus"));
    EXPECT_EQ(dspSends(), 0);
    // A changed mark has no counterpart.
    const QMap<QString, QString> before = container->data();
    // The changed mark is DSP-only, so mirroring it must leave the tone record unchanged.
    page->syncDspData(dsp, QStringLiteral("|DSP_CHANGED|0"));
    EXPECT_EQ(container->data(), before);
}

TEST_F(DspMirrorTest, TheNameTravelsWholeOnItsLastElement)
{
    buildTone();
    build();
    const QString name = QStringLiteral("Tone DSP Name 16");
    // Each of the 16 name elements at tone id 9 holds the character's code as decimal text.
    for (int i = 0; i < 16; ++i)
        tone->setData(QString::number(name.at(i).unicode()), 9, {}, unsigned(i), false);
    QSignalSpy requests(page->nameLineEdit(), SIGNAL(psDataChangeRequired(QString)));
    clearSent();
    // Keys for elements 0 to 14 copy nothing. Only element 15 triggers the copy, and it then
    // writes all 16 codes into DSP id 0 and sets the name edit.
    for (int i = 0; i < 15; ++i)
        page->syncDspData(tone, QStringLiteral("|TONE_DSP_NAME|%1").arg(i));
    EXPECT_EQ(stored(0, {}, 0), QStringLiteral("32")) << "elements 0-14 are ignored";
    page->syncDspData(tone, QStringLiteral("|TONE_DSP_NAME|15"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stored(0, {}, unsigned(i)), QString::number(name.at(i).unicode())) << i;
    EXPECT_EQ(page->nameLineEdit()->text(), name);
    // The name edit is set without asking for a data change, so nothing is sent back.
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(dspSends(), 0);
}

TEST_F(DspMirrorTest, AWholeToneSettingThenTheAlgorithmsShortName)
{
    buildTone();
    build();
    struct Case {
        QString algorithm;
        QString shortName;
    };
    for (const Case &c : {Case{QStringLiteral("Delay"), QStringLiteral("Delay")},
                          Case{QStringLiteral("Wah-Compressor"), QStringLiteral("WahCmp")},
                          Case{QStringLiteral("Solo-Synth Bypass"), QStringLiteral("Bypass")}}) {
        SCOPED_TRACE(c.algorithm.toStdString());
        // Ids 11, 10 and 9 on the tone side carry the algorithm, a level and the 16 name codes.
        // syncAllDspData copies them to DSP ids 2, 1 and 0 in one pass, without toggling sending.
        tone->setData(c.algorithm, 11, {}, 0, false);
        tone->setData(QStringLiteral("90"), 10, {}, 0, false);
        for (int i = 0; i < 16; ++i)
            tone->setData(QStringLiteral("65"), 9, {}, unsigned(i), false);
        const int counter = container->sendEnableCount();
        page->syncAllDspData(tone);
        EXPECT_EQ(container->sendEnableCount(), counter);
        EXPECT_EQ(stored(2), c.algorithm);
        EXPECT_EQ(stored(1), QStringLiteral("90"));
        EXPECT_EQ(page->nameLineEdit()->text(), QStringLiteral("AAAAAAAAAAAAAAAA"));
        const int steps = page->getCurrentUndoBuffer()->count();
        // The name becomes the algorithm's short name, such as "WahCmp" for "Wah-Compressor". The
        // first element stores that name's first character code, and no undo step is added.
        page->setDataNameByCurrentAlgorithm();
        EXPECT_EQ(page->nameLineEdit()->text(), c.shortName);
        EXPECT_EQ(stored(0, {}, 0), QString::number(c.shortName.at(0).unicode()));
        EXPECT_EQ(page->getCurrentUndoBuffer()->count(), steps) << "no undo step";
    }
}

TEST_F(DspMirrorTest, AnUnknownAlgorithmIdLeavesTheName)
{
    build();
    page->nameLineEdit()->editTextFromExternal(QStringLiteral("Mine"));
    // Id 999 matches no listed algorithm, so the name the user typed stays.
    container->setData(QStringLiteral("999"), 2, {}, 0, false);
    page->setDataNameByCurrentAlgorithm();
    EXPECT_EQ(page->nameLineEdit()->text(), QStringLiteral("Mine"));
}

}  // namespace dsppagetest
