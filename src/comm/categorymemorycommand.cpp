/*
 * Reports a category's user-area size and how much of it is used, querying the keyboard through
 * system parameters after selecting the Store memory type and the category. The area size is read
 * first; the used amount then comes from a sum of per-area sizes for Sequence, from existence
 * checks plus the free size for MusicPreset, and from area size minus free size otherwise. The
 * result stays marked failed unless the chosen helper gets all its replies.
 */
#include "comm/categorymemorycommand.h"

#include <algorithm>

namespace kyv::vyro::comm {

using namespace sysex::PS;

namespace {

// The keyboard's memory arithmetic is signed 32-bit with wrap-around; done on unsigned
// numbers so that no overflow is undefined.
qint32 categoryMemoryWrap(quint32 v)
{
    // Reinterprets the 32-bit pattern, so 0xFFFFFFFF becomes -1 rather than a large positive
    // count.
    return qint32(v);
}

}  // namespace

CategoryMemoryCommand::CategoryMemoryCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : SystemParameterCommand(deviceHandler, parent)
{
    registerCommandRecordTypes();
}

void CategoryMemoryCommand::mainProcess()
{
    if (!checkMidiDeviceConnection()) {
        m_result.failed = 1;
        return;
    }
    // Failure is the default so that every early return reports it; only a completed helper clears
    // it.
    m_result.failed = 1;
    m_result.used = 0;
    m_result.areaSize = 0;
    m_result.category = m_category;

    sendMemType(Store);
    sendCategory(m_category);
    const QVector<unsigned int> areaSize = request(0, AreaSizeId, 0);
    if (areaSize.isEmpty()) {
        finish();
        return;
    }
    m_result.areaSize = categoryMemoryWrap(areaSize.first());

    CategoryMemoryCommandInfo info;
    recordFromVariant(startingInfo(), info);
    // The per-category helper reads areaCount and initialDataSize from the starting information.
    if (m_category == Sequence)
        getSequencerSize(info);
    else if (m_category == MusicPreset)
        getMusicPresetSize(info);
    else
        getEtcCategorySize();
    finish();
}

void CategoryMemoryCommand::getSequencerSize(const CategoryMemoryCommandInfo &info)
{
    quint32 sum = 0;
    for (int i = 0; i < info.areaCount; ++i) {
        sendNumber(unsigned(i));
        const QVector<unsigned int> size = request(0, CurrentPsSizeId, 0);
        if (size.isEmpty()) {
            m_result.used = 0;
            m_result.failed = 1;
            return;
        }
        sum += size.first();
    }
    // With no areas the loop never runs and the used size is 0.
    m_result.used = info.areaCount <= 0 ? 0 : categoryMemoryWrap(sum);
    m_result.failed = 0;
}

void CategoryMemoryCommand::getMusicPresetSize(const CategoryMemoryCommandInfo &info)
{
    bool anyData = false;
    for (int i = 0; i < info.areaCount; ++i) {
        sendNumber(unsigned(i));
        const QVector<unsigned int> exists = checkDataExistence(Store, m_category, i);
        if (exists.isEmpty()) {
            m_result.used = 0;
            m_result.failed = 1;
            return;
        }
        // Stops at the first area that reports 1; any other value counts as empty.
        if (exists.first() == 1) {
            anyData = true;
            break;
        }
    }
    const qint32 initial = info.initialDataSize;
    const qint32 allInitial = categoryMemoryWrap(quint32(initial) * quint32(info.areaCount));
    // With every area empty, the used size is the initial size times the area count, with no
    // free-size query.
    if (!anyData) {
        m_result.used = allInitial;
        m_result.failed = 0;
        return;
    }
    const QVector<unsigned int> free = request(0, FreeSizeId, 0);
    if (free.isEmpty()) {
        m_result.used = 0;
        m_result.failed = 1;
        return;
    }
    // With an area size of 1000, 900 free, an initial size of 10 and 4 areas: 1000 - 900 + 10 =
    // 110; allInitial is 40, so the result stays 110.
    qint32 used = categoryMemoryWrap(quint32(m_result.areaSize) - free.first() + quint32(initial));
    used = std::max(used, 0);
    // Once any area holds data, the reported size is at least one more than all the initial data;
    // a negative wrap is lifted to that floor as well.
    used = std::max(used, categoryMemoryWrap(quint32(allInitial) + 1u));
    m_result.used = used;
    m_result.failed = 0;
}

void CategoryMemoryCommand::getEtcCategorySize()
{
    const QVector<unsigned int> free = request(0, FreeSizeId, 0);
    if (free.isEmpty()) {
        m_result.used = 0;
        m_result.failed = 1;
        return;
    }
    m_result.used = categoryMemoryWrap(quint32(m_result.areaSize) - free.first());
    m_result.failed = 0;
}

QVariant CategoryMemoryCommand::result() const
{
    return QVariant::fromValue(m_result);
}

}  // namespace kyv::vyro::comm
