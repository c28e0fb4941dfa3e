// Feeds arbitrary bytes to the parameter-set container and the whole-set conversions: as
// a binary body of one of the categories with a bit-placement table (assigned, then
// packed again: the result must be the body's fields repacked), as a container file, and
// as bit-placement table text. A container file's values are then read by the one rule
// every reader takes (fitted into their ranges, read by their lists): a second reading must
// find nothing left to change, and no value is left that a list lacks (which the sends
// would have to leave out). Lists of each kind are installed: values away from their
// positions, positions, a list whose file was not read, one without items, one that
// follows another value of the set, and lists that hold one name at many rows (set lists
// with empty rows, a first start's list of nothing but empty rows, the touch tables with
// their repeated dummies, values away from their positions under a repeated name).
#include "fuzztemp.h"

#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatalist.h"
#include "psdata/psitemstringtable.h"
#include "psdata/setvaluefit.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

namespace PS = kyv::vyro::sysex::PS;

const PS::Category kCategories[] = {PS::Patch, PS::Tone,     PS::Melody, PS::Drum,      PS::Drawbar,
                                    PS::LayerTone, PS::Synth, PS::Sampling, PS::Inst,   PS::WaveParam,
                                    PS::WaveData, PS::Dsp,   PS::Spec};

// A tone number's list that follows the tone type stored in the same set.
class PsdataContainerFuzzFollowingList : public kyv::ted::data::PsItemStringTable::Delegate
{
public:
    QStringList getStringList() override
    {
        return m_second ? QStringList{QStringLiteral("b0"), QStringLiteral("b1")}
                        : QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2")};
    }
    QList<unsigned int> getPsValueList() override
    {
        return m_second ? QList<unsigned int>{0, 11} : QList<unsigned int>{0, 21, 22};
    }
    void setMode(const kyv::ted::data::PsDataContainer *container, QVector<unsigned short>, int) override
    {
        m_second = container && container->getData(QStringLiteral("|TONE_TIMBRE_TYPE|0")) == QLatin1String("B");
    }

private:
    bool m_second = false;
};

void psdataContainerFuzzLists()
{
    using kyv::ted::data::PsItemStringTable;
    PsItemStringTable &table = PsItemStringTable::s_instance;
    table.initialize();
    const auto id = [](PS::Category category, const char *name) {
        return PsItemStringTable::Key(category, PS::PsUtility::stringToId(category, QString::fromLatin1(name)));
    };
    const QStringList algorithms{QStringLiteral("Wah"), QStringLiteral("Compressor"), QStringLiteral("Delay"),
                                 QStringLiteral("Reflection")};
    table.assign(id(PS::Tone, "TONE_DSP_ALGORITHM"), algorithms, {1, 2, 10, 11});
    table.assign(id(PS::Dsp, "DSP_DSP_ALGORITHM"), algorithms, {1, 2, 10, 11});
    table.assign(id(PS::Tone, "TONE_LINE_SELECT"), {QStringLiteral("System Chorus"), QStringLiteral("DSP")}, {0, 1});
    table.assign(id(PS::Tone, "TONE_MODULATION_SW_TYPE"), {kyv::ted::data::PsDataList::errorName()});
    table.assign(id(PS::Tone, "TONE_SYS_FX_SEND_OVERRIDE"), QStringList());
    table.assign(id(PS::Tone, "TONE_TIMBRE_TYPE"), {QStringLiteral("A"), QStringLiteral("B")}, {0, 7});
    table.assignDelegate(id(PS::Tone, "TONE_TIMBRE_NUM"), new PsdataContainerFuzzFollowingList);

    const QString empty = kyv::ted::data::PsDataList::naName();
    const QStringList named{QStringLiteral("Saved"), empty, empty, QStringLiteral("Other"), empty};
    const QStringList firstStart(100, empty);
    table.assign(id(PS::Melody, "MELODY_MELODY_SPLITS_NUMBER"), named);
    table.assign(id(PS::LayerTone, "LAYERTONE_OSC_SPLIT_NUMBER"), named);
    table.assign(id(PS::Drum, "DRUM_INSTRUMENTS_SPLITS_NUMBER"), firstStart);
    table.assign(id(PS::Inst, "INST_WAVE_NUMBER"), firstStart);
    for (const char *touch :
         {"INST_TVF_TOUCH_TBL", "INST_TVF_TVA_ATTACK_RATE_TOUCH_TBL", "INST_AMP_TOUCH_TBL"})
        table.assignTableList(id(PS::Inst, touch));
    table.assign(
        id(PS::Dsp, "DSP_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX"),
        {QStringLiteral("Wah"), QStringLiteral("Delay"), QStringLiteral("Wah"), QStringLiteral("Delay")},
        {1, 10, 11, 3});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kyv::ted::data;
    if (size == 0)
        return 0;
    static const bool listsInstalled = (psdataContainerFuzzLists(), true);
    (void)listsInstalled;
    // The first byte chooses the category and, with its top bit, what the rest is: a
    // binary body (and table text), or a container file. Each run takes one way only,
    // as every way passes the whole parameter set through the container.
    const PS::Category category = kCategories[data[0] % std::size(kCategories)];
    const bool asFile = (data[0] & 0x80) != 0;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    PsDataContainer container(category);
    container.unlock();
    if (asFile) {
        const QString path = fuzztemp::path(QStringLiteral("in.set"));
        if (fuzztemp::folder().isValid() && fuzztemp::write(path, body)) {
            try {
                container.load(path, QString(), PS::User, 0);
            } catch (QFile::FileError) {
            }
            // A body's reading first (it leaves words), then a set file's.
            (void)fitValuesToRanges(&container);
            if (!fitValuesToRanges(&container).isEmpty())
                std::abort();
            (void)fitValuesToRanges(&container, SetValueLists::ByItems);
            if (!fitValuesToRanges(&container, SetValueLists::ByItems).isEmpty())
                std::abort();
            for (const PsAllParameterHandler::KeyEntry &entry : PsAllParameterHandler::allKeyEntries(category)) {
                const auto &s = entry.specifier;
                if (container.existData(entry.key) &&
                    container.listLacks(container.getData(entry.key), s.psId, s.psBlock, s.psIndex))
                    std::abort();
            }
            (void)PsAllParameterHandler::psDataToBinary(&container);
            for (auto it = container.data().begin(); it != container.data().end(); ++it)
                (void)container.getDataAsPsValue(it.key());
        }
        return 0;
    }
    PsAllParameterHandler::assignBinaryToPsData(&container, body);
    const QByteArray packed = PsAllParameterHandler::psDataToBinary(&container);
    const QByteArray expected = BitPlaceCsvHandler::psTableToBinary(
        category, BitPlaceCsvHandler::binaryToPsTable(category, body), PsAllParameterHandler::getDefaultAlignment(category));
    if (packed != expected)
        std::abort();

    (void)BitPlaceCsvHandler::parse(body);
    return 0;
}
