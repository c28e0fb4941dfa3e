// Sending a user sampled tone from the Tone tab: the keyboard's own copy of the set is
// merged with the page's values and sent back, the keyboard is made to take the tone up
// again and to reload its wave, and the points and envelopes follow one by one; a tone
// whose set cannot be received is not sent at all. Against the simulated keyboard.
#include "parameditortesthelpers.h"

#include "editors/sampling/samplingsplitinstunitwidget.h"
#include "editors/sampling/samplingsplitwaveparamunitwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "paramedit/samplingeditorwidgetforpublish.h"
#include "paramedit/samplingsplitunitwidgetforpublish.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/sampling.h"
#include "psdata/toneareaswitchinfo.h"

#include <memory>
#include <vector>

namespace {

using kyv::ted::data::BitPlaceCsvHandler;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::EditorWidgetBase;
using kyv::vyro::midi::sim::SimFault;
namespace SysEx = kyv::vyro::sysex;
namespace SamplingId = kyv::PsId::Sampling;
namespace WaveId = kyv::PsId::WaveParam;

// One parameter send as the keyboard saw it, with its first block number.
struct SamplingSendParam {
    int category = -1;
    unsigned int set = 0;
    unsigned int block = 0;
    unsigned int id = 0;
    unsigned int value = 0;

    bool operator==(const SamplingSendParam &o) const
    {
        return category == o.category && set == o.set && block == o.block && id == o.id && value == o.value;
    }
};

void PrintTo(const SamplingSendParam &p, std::ostream *os)
{
    *os << p.category << "/" << p.set << "/" << p.block << ":" << p.id << "=" << p.value;
}

// The sampled-tone tab page as the root builds it: ten wave-parameter units, ten
// instrument units, the sampled-tone page and its tone page, in that order; the first
// five wave-parameter units lend their point dials to the split units. The tab stands
// on the first user sampled tone (its sets are user area 0 of each category).
class ParamEditSamplingSendTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        using kyv::ted::data::Sampling;
        m_basePause = Sampling::basePauseMs();
        m_loadPause = Sampling::loadPauseMs();
        Sampling::setBasePauseMs(0);
        Sampling::setLoadPauseMs(0);
        // The panel stands on its base screen and the tone's wave is in memory, so
        // loading it is a matter of two answered reads.
        keyboard->setParameter(PS::System, kyv::PsId::System::UimMode.id, 5);
        keyboard->setParameter(PS::System, kyv::PsId::System::UimSelectedModeState.id, 0);
        for (unsigned int set : {0u, 10u})
            keyboard->setParameter(PS::WaveParam, WaveId::WaveFormat.id, 2, 0, PS::User, set);

        page = new Page;
        auto *info = new kyv::vyro::data::ToneAreaSwitchInfo(PS::Sampling);
        info->setParent(page);
        page->setPsIndividualInfo(PS::Sampling, info);
        for (int i = 0; i < 10; ++i) {
            auto unit = std::make_unique<kyv::ted::gui::SamplingSplitWaveParamUnitWidget>();
            tab->setupEditorWidget(unit.get());
            page->m_editorWidgets.append(unit.get());
            waveUnits.push_back(std::move(unit));
        }
        for (int i = 0; i < 10; ++i) {
            auto unit = std::make_unique<kyv::ted::gui::SamplingSplitInstUnitWidget>();
            tab->setupEditorWidget(unit.get());
            page->m_editorWidgets.append(unit.get());
            instUnits.push_back(std::move(unit));
        }
        sampling = new kyv::ted::gui::SamplingEditorWidgetForPublish(page);
        tab->setupEditorWidget(sampling);
        tone = new kyv::ted::gui::ToneEditorWidget(page);
        // The tab switches part 1's tone itself.
        tone->m_syncPartEnabled = false;
        tone->setDspListResourcePath(QStringLiteral(":/dsp/dsp.lst"));
        tab->setupEditorWidget(tone);
        for (int n = 0; n < 5; ++n) {
            auto *split =
                qobject_cast<kyv::ted::gui::SamplingSplitUnitWidgetForPublish *>(sampling->splitUnits().at(n));
            ASSERT_NE(split, nullptr);
            split->assignWaveParamUnit(waveUnits[size_t(n)].get());
        }
        sampling->assignToneEditorWidget(tone);
        page->m_editorWidgets << sampling << tone;
        tab->initialize(page);
        tab->changePcCurrentArea(PS::Sampling, PS::Store, 0);
        ASSERT_EQ(sampling->container()->number(), 0);
        clearSent();
    }
    void TearDown() override
    {
        // The units outlive nothing that refers to them: the split units only hold
        // guarded pointers to them.
        waveUnits.clear();
        instUnits.clear();
        kyv::ted::data::Sampling::setBasePauseMs(m_basePause);
        kyv::ted::data::Sampling::setLoadPauseMs(m_loadPause);
        ParamEditTabTest::TearDown();
    }

    PsDataContainer *samplingSet() const { return sampling->container(); }
    void setPage(const kyv::vyro::sysex::PS::ParamId &id, unsigned short block, unsigned int raw)
    {
        samplingSet()->setData(raw, id.id, {block}, 0, false);
    }
    // The keyboard's copy of the sampled-tone set: raw values by container key over zeros.
    void putKeyboardSet(const QHash<QString, uint> &values)
    {
        keyboard->setArea(PS::Sampling, PS::User, 0,
                          BitPlaceCsvHandler::psTableToBinary(PS::Sampling, values, 4));
    }
    static QString key(const kyv::vyro::sysex::PS::ParamId &id, std::optional<unsigned short> block = {})
    {
        return PsDataContainer::getKey(id.category, id.id,
                                       block ? kyv::vyro::sysex::BlockNumber{*block} : kyv::vyro::sysex::BlockNumber{},
                                       0);
    }
    uint onKeyboard(const kyv::vyro::sysex::PS::ParamId &id, std::optional<unsigned short> block = {}) const
    {
        return BitPlaceCsvHandler::binaryToPsTableHash(PS::Sampling, keyboard->areaData(PS::Sampling, PS::User, 0))
            .value(key(id, block));
    }

    // The parameter sends since the last clear, of the given categories.
    QList<SamplingSendParam> sends(const QList<int> &categories)
    {
        QList<SamplingSendParam> out;
        for (const QByteArray &message : messagesSent()) {
            const zqtest::ParamMessage m = zqtest::ParamMessage::parse(message);
            if (m.action != SysEx::IPS || !categories.contains(m.category))
                continue;
            unsigned int block = 0;
            SysEx::decodeFrom7bitAt(message, 16, 14, block);
            out.append({m.category, m.setNumber, block, m.id, m.value});
        }
        return out;
    }
    // Whether the computer sent a parameter set in a bulk session (display images, which
    // the communicator sends around its transfers, do not count).
    bool bulkSent()
    {
        for (const QByteArray &message : messagesSent()) {
            if (message.size() > 6 && static_cast<unsigned char>(message[5]) == SysEx::HBS
                && static_cast<unsigned char>(message[6]) != PS::LcdController)
                return true;
        }
        return false;
    }

    Page *page = nullptr;
    kyv::ted::gui::SamplingEditorWidgetForPublish *sampling = nullptr;
    kyv::ted::gui::ToneEditorWidget *tone = nullptr;
    std::vector<std::unique_ptr<kyv::ted::gui::SamplingSplitWaveParamUnitWidget>> waveUnits;
    std::vector<std::unique_ptr<kyv::ted::gui::SamplingSplitInstUnitWidget>> instUnits;

private:
    int m_basePause = 0;
    int m_loadPause = 0;
};

}  // namespace

// What the page binds comes from the page; everything else stays as the keyboard has
// it. On a stereo tone each right channel takes its left split's values but keeps its
// own pan; on a mono tone the right channels keep the keyboard's values.
TEST_F(ParamEditSamplingSendTest, TheKeyboardsSetIsMergedWithThePage)
{
    const struct {
        const char *what;
        unsigned int channel;
        uint rightVolume;
    } cases[] = {{"stereo", 1, 100}, {"mono", 0, 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        putKeyboardSet({{key(SamplingId::LooperChannel), c.channel},
                        {key(SamplingId::SplitInstNumber, 0), 7},
                        {key(SamplingId::SplitInstNumber, 5), 9},
                        {key(SamplingId::SplitVolume, 0), 20},
                        {key(SamplingId::SplitVolume, 5), 40},
                        {key(SamplingId::SplitPan, 5), 50}});
        samplingSet()->setData(c.channel, SamplingId::LooperChannel.id, {}, 0, false);
        setPage(SamplingId::SplitVolume, 0, 100);
        setPage(SamplingId::SplitPan, 0, 90);
        setPage(SamplingId::SplitPan, 5, 30);
        setPage(SamplingId::SplitAmpEnvelopeAttackTime, 1, 66);
        clearSent();

        ASSERT_TRUE(tab->reloadPcToKeyboard());
        EXPECT_EQ(communicationErrors(), 0);
        drain();  // the envelopes that follow one by one have reached the keyboard
        EXPECT_EQ(onKeyboard(SamplingId::LooperChannel), c.channel);
        EXPECT_EQ(onKeyboard(SamplingId::SplitInstNumber, 0), 7u) << "not on the page: the keyboard's";
        EXPECT_EQ(onKeyboard(SamplingId::SplitInstNumber, 5), 9u);
        EXPECT_EQ(onKeyboard(SamplingId::SplitVolume, 0), 100u);
        EXPECT_EQ(onKeyboard(SamplingId::SplitPan, 0), 90u);
        EXPECT_EQ(onKeyboard(SamplingId::SplitAmpEnvelopeAttackTime, 1), 66u);
        EXPECT_EQ(onKeyboard(SamplingId::SplitVolume, 5), c.rightVolume);
        EXPECT_EQ(onKeyboard(SamplingId::SplitPan, 5), 30u) << "the right channel's own pan";
        // The envelopes follow one by one, to each split's right channel as well.
        EXPECT_EQ(onKeyboard(SamplingId::SplitAmpEnvelopeAttackTime, 6), 66u);
        EXPECT_TRUE(keyboard->areaExists(PS::Tone, PS::User, 0)) << "the tone page's set follows";
        keyboard->clearArea(PS::Tone, PS::User, 0);
    }
}

// The keyboard takes the sampled tone up again when the performance's sampling number
// steps away and back.
TEST_F(ParamEditSamplingSendTest, SamplingNumberStepsAwayAndBack)
{
    putKeyboardSet({});
    const struct {
        unsigned int read;
        QList<unsigned int> sent;
    } cases[] = {{0, {1, 0}}, {7, {6, 7}}, {1, {0, 1}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.read);
        keyboard->setParameter(PS::Patch, kyv::PsId::Patch::EtcSamplingNumber.id, c.read);
        clearSent();
        ASSERT_TRUE(tab->reloadPcToKeyboard());
        QList<unsigned int> values;
        for (const SamplingSendParam &p : sends({PS::Patch})) {
            if (p.id == kyv::PsId::Patch::EtcSamplingNumber.id)
                values.append(p.value);
        }
        EXPECT_EQ(values, c.sent);
        EXPECT_EQ(keyboard->parameter(PS::Patch, kyv::PsId::Patch::EtcSamplingNumber.id), c.read);
    }
}

// After the wave is loaded, every point of splits 0 to 4 goes to 0, then the stored
// points return from split 4 down to split 0, loop end first; the wave-parameter units
// of the right channels send nothing.
TEST_F(ParamEditSamplingSendTest, PointsAreZeroedThenResentInReverse)
{
    putKeyboardSet({});
    for (int n = 0; n < 10; ++n) {
        PsDataContainer *set = waveUnits[size_t(n)]->container();
        set->setData(uint(1000 + n), WaveId::StartPointsPoint.id, {0}, 0, false);
        set->setData(uint(2000 + n), WaveId::LoopPointsTop.id, {0}, 0, false);
        set->setData(uint(3000 + n), WaveId::LoopPointsEnd.id, {0}, 0, false);
    }
    clearSent();
    ASSERT_TRUE(tab->reloadPcToKeyboard());

    const unsigned int start = WaveId::StartPointsPoint.id;
    const unsigned int top = WaveId::LoopPointsTop.id;
    const unsigned int end = WaveId::LoopPointsEnd.id;
    QList<SamplingSendParam> expected;
    for (unsigned int n = 0; n < 5; ++n) {
        for (unsigned int id : {start, top, end})
            expected.append({PS::WaveParam, n, 0, id, 0});
    }
    for (unsigned int n = 5; n-- > 0;) {
        expected.append({PS::WaveParam, n, 0, end, 3000 + n});
        expected.append({PS::WaveParam, n, 0, top, 2000 + n});
        expected.append({PS::WaveParam, n, 0, start, 1000 + n});
    }
    EXPECT_EQ(sends({PS::WaveParam}), expected);
}

// The envelopes of splits 0 to 4 go out one by one after the merged set, each to its
// split and to the split's right channel, on mono tones as well.
TEST_F(ParamEditSamplingSendTest, EnvelopesGoToEachSplitAndItsRightChannel)
{
    putKeyboardSet({});
    setPage(SamplingId::SplitAmpEnvelopeAttackTime, 2, 77);
    setPage(SamplingId::SplitPitchEnvelopeDepth, 4, 11);
    setPage(SamplingId::SplitAmpEnvelopeAttackTime, 7, 5);  // the right channel's own is overwritten
    clearSent();
    ASSERT_TRUE(tab->reloadPcToKeyboard());

    const kyv::vyro::sysex::PS::ParamId envelopes[] = {
        SamplingId::SplitPitchEnvelopeDepth,       SamplingId::SplitPitchEnvelopeInitLevel,
        SamplingId::SplitPitchEnvelopeAttackTime,  SamplingId::SplitPitchEnvelopeReleaseTime,
        SamplingId::SplitPitchEnvelopeReleaseLevel, SamplingId::SplitAmpEnvelopeInitLevel,
        SamplingId::SplitAmpEnvelopeAttackTime,    SamplingId::SplitAmpEnvelopeAttackLevel,
        SamplingId::SplitAmpEnvelopeDecayTime,     SamplingId::SplitAmpEnvelopeSustainLevel,
        SamplingId::SplitAmpEnvelopeRelease1Time,  SamplingId::SplitAmpEnvelopeRelease1Level,
        SamplingId::SplitAmpEnvelopeRelease2Time,  SamplingId::SplitAmpEnvelopeRelease2Level,
    };
    QList<SamplingSendParam> expected;
    for (const auto &id : envelopes) {
        for (unsigned short split = 0; split < 5; ++split) {
            const unsigned int value = samplingSet()->getDataAsPsValue(id.id, {split}, 0);
            expected.append({PS::Sampling, 0, split, id.id, value});
            expected.append({PS::Sampling, 0, static_cast<unsigned int>(split + 5), id.id, value});
        }
    }
    const QList<SamplingSendParam> sent = sends({PS::Sampling});
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(sent.contains(SamplingSendParam{PS::Sampling, 0, 7, SamplingId::SplitAmpEnvelopeAttackTime.id, 77}));
    EXPECT_TRUE(sent.contains(SamplingSendParam{PS::Sampling, 0, 9, SamplingId::SplitPitchEnvelopeDepth.id, 11}));
}

// The single parameters follow the two sets, the sampling number step comes before the
// points, and the envelopes come last.
TEST_F(ParamEditSamplingSendTest, OrderOfTheExchange)
{
    putKeyboardSet({});
    clearSent();
    ASSERT_TRUE(tab->reloadPcToKeyboard());
    QStringList steps;
    for (const QByteArray &message : messagesSent()) {
        const int action = message.size() > 6 ? static_cast<unsigned char>(message[5]) : -1;
        const int category = message.size() > 6 ? static_cast<unsigned char>(message[6]) : -1;
        QString step;
        if (action == SysEx::HBS && category != PS::LcdController)
            step = QStringLiteral("set %1").arg(category);
        else if (zqtest::ParamMessage::parse(message).is(SysEx::IPS, PS::Patch, kyv::PsId::Patch::SgPartToneNum.id))
            step = QStringLiteral("switch");
        else if (zqtest::ParamMessage::parse(message).is(SysEx::IPS, PS::Patch, kyv::PsId::Patch::EtcSamplingNumber.id))
            step = QStringLiteral("number");
        else if (action == SysEx::IPS && category == PS::WaveParam)
            step = QStringLiteral("points");
        else if (action == SysEx::IPS && category == PS::Sampling)
            step = QStringLiteral("envelopes");
        if (!step.isEmpty() && (steps.isEmpty() || steps.last() != step))
            steps.append(step);
    }
    EXPECT_EQ(steps, (QStringList{"switch", "set 10", "set 3", "number", "points", "envelopes"}));
}

// Without the keyboard's copy of the set the unbound parameters would all go out as 0
// (a stereo tone would turn mono): an empty, short or failed receive sends nothing and
// shows the communication message. A keyboard that does not reach its base screen
// refuses without a message.
TEST_F(ParamEditSamplingSendTest, WithoutTheKeyboardsSetNothingIsSent)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        int messages;
    };
    const QList<Case> cases = {
        {"empty area", [this] { keyboard->clearArea(PS::Sampling, PS::User, 0); }, 1},
        {"short set", [this] { keyboard->setArea(PS::Sampling, PS::User, 0, QByteArray(16, '\1')); }, 1},
        {"receive rejected",
         [this] {
             SimFault reject;
             reject.kind = SimFault::Rjc;
             reject.action = SysEx::SBS;
             keyboard->injectFault(reject);
         },
         1},
        {"panel not at its base screen",
         [this] { keyboard->setParameter(PS::System, kyv::PsId::System::UimMode.id, 3); },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        putKeyboardSet({{key(SamplingId::LooperChannel), 1}});
        keyboard->setParameter(PS::System, kyv::PsId::System::UimMode.id, 5);
        keyboard->clearFaults();
        keyboard->clearArea(PS::Tone, PS::User, 0);
        boxes.shown.clear();
        clearSent();
        c.arrange();
        const QByteArray before = keyboard->areaData(PS::Sampling, PS::User, 0);

        EXPECT_FALSE(tab->reloadPcToKeyboard());
        EXPECT_EQ(communicationErrors(), c.messages);
        EXPECT_FALSE(bulkSent());
        EXPECT_EQ(keyboard->areaData(PS::Sampling, PS::User, 0), before);
        EXPECT_FALSE(keyboard->areaExists(PS::Tone, PS::User, 0));
        EXPECT_TRUE(sends({PS::Sampling, PS::WaveParam, PS::Tone}).isEmpty());
        for (const SamplingSendParam &p : sends({PS::Patch}))
            EXPECT_NE(p.id, kyv::PsId::Patch::EtcSamplingNumber.id);
    }
}

// A sampling number that cannot be read is not replaced by a guess: the send stops with
// the communication message before the number is touched.
TEST_F(ParamEditSamplingSendTest, UnreadableSamplingNumberIsLeftAlone)
{
    putKeyboardSet({});
    keyboard->setParameter(PS::Patch, kyv::PsId::Patch::EtcSamplingNumber.id, 7);
    // Which request reads the number: counted on a send that works.
    ASSERT_TRUE(tab->reloadPcToKeyboard());
    int requestsBefore = 0;
    for (const QByteArray &message : messagesSent()) {
        const zqtest::ParamMessage m = zqtest::ParamMessage::parse(message);
        if (m.is(SysEx::IPR, PS::Patch, kyv::PsId::Patch::EtcSamplingNumber.id))
            break;
        if (m.action == SysEx::IPR)
            ++requestsBefore;
    }
    clearSent();
    SimFault lost;
    lost.kind = SimFault::NoAnswer;
    lost.action = SysEx::IPR;
    lost.skip = requestsBefore;
    keyboard->injectFault(lost);

    EXPECT_FALSE(tab->reloadPcToKeyboard());
    EXPECT_EQ(communicationErrors(), 1);
    for (const SamplingSendParam &p : sends({PS::Patch}))
        EXPECT_NE(p.id, kyv::PsId::Patch::EtcSamplingNumber.id);
    EXPECT_EQ(keyboard->parameter(PS::Patch, kyv::PsId::Patch::EtcSamplingNumber.id), 7u);
    EXPECT_TRUE(sends({PS::WaveParam}).isEmpty());
}

// The looper's sampled tone keeps its sets in the higher user areas: the merge, the
// points and the envelopes go there.
TEST_F(ParamEditSamplingSendTest, TheLooperToneUsesItsOwnSets)
{
    tab->changePcCurrentArea(PS::Sampling, PS::Store, 10);
    ASSERT_EQ(samplingSet()->number(), 1);
    const QHash<QString, uint> keyboardSet{{key(SamplingId::SplitInstNumber, 0), 7}};
    keyboard->setArea(PS::Sampling, PS::User, 1, BitPlaceCsvHandler::psTableToBinary(PS::Sampling, keyboardSet, 4));
    setPage(SamplingId::SplitVolume, 0, 100);
    clearSent();
    ASSERT_TRUE(tab->reloadPcToKeyboard());
    drain();

    const QHash<QString, uint> merged =
        BitPlaceCsvHandler::binaryToPsTableHash(PS::Sampling, keyboard->areaData(PS::Sampling, PS::User, 1));
    EXPECT_EQ(merged.value(key(SamplingId::SplitInstNumber, 0)), 7u);
    EXPECT_EQ(merged.value(key(SamplingId::SplitVolume, 0)), 100u);
    EXPECT_FALSE(keyboard->areaExists(PS::Sampling, PS::User, 0));
    QSet<unsigned int> pointSets;
    for (const SamplingSendParam &p : sends({PS::WaveParam, PS::Sampling})) {
        if (p.category == PS::WaveParam)
            pointSets.insert(p.set);
        else
            EXPECT_EQ(p.set, 1u);
    }
    EXPECT_EQ(pointSets, (QSet<unsigned int>{10, 11, 12, 13, 14}));
}
