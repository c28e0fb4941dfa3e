/*
 * Builds, for each timbre category, the name list and the matching value list of a tone's timbre
 * number, then serves the pair for whichever timbre setMode last picked from the container's
 * stored timbre type. initialize() must run before the lists are read; until then both getters
 * return empty lists, because QHash::value yields a default list for a missing key.
 */
#include "editors/tone/toneparameternamedelegate.h"

#include "catalogue/psids.h"
#include "psdata/psdatacontainer.h"

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsItemStringTable;

void ToneParameterNameDelegate::initialize()
{
    m_currentTimbre = s_timbreInfoList.front().category;
    for (const TimbreInfo &timbre : s_timbreInfoList) {
        QStringList names = PsItemStringTable::getPresetPsList(timbre.category).names();
        const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(timbre.category);
        // User areas follow the presets and store areas follow those, so a number is simply a
        // position: with 3 presets and 2 user areas, numbers 3 and 4 name UserData0 and UserData1.
        for (int i = 0; i < info.userCount; ++i)
            names.append(QStringLiteral("%1UserData%2").arg(info.name).arg(i));
        for (int i = 0; i < info.storeCount; ++i)
            names.append(QStringLiteral("%1StoreData%2").arg(info.name).arg(i));
        QList<unsigned int> values;
        values.reserve(names.size());
        // Values are the positions 0 to size-1, so both lists always have the same length.
        for (int i = 0; i < names.size(); ++i)
            values.append(static_cast<unsigned int>(i));
        m_nameLists.insert(timbre.category, names);
        m_valueLists.insert(timbre.category, values);
    }
}

QStringList ToneParameterNameDelegate::getStringList()
{
    return m_nameLists.value(m_currentTimbre);
}

QList<unsigned int> ToneParameterNameDelegate::getPsValueList()
{
    return m_valueLists.value(m_currentTimbre);
}

void ToneParameterNameDelegate::setMode(const kyv::ted::data::PsDataContainer *container, QVector<unsigned short>, int)
{
    // Reset first, so a null container or an unmatched type selects the first row's timbre, not
    // the previous one.
    m_currentTimbre = s_timbreInfoList.front().category;
    if (!container)
        return;
    // The type string is matched against each category's catalogue name, not against
    // TimbreInfo::name or timbreType.
    const QString type = container->getData(PsId::Tone::TimbreType.id, {}, 0).toLower();
    for (const TimbreInfo &timbre : s_timbreInfoList) {
        if (PS::PsUtility::categoryInfo(timbre.category).name.toLower() == type) {
            m_currentTimbre = timbre.category;
            return;
        }
    }
}

}  // namespace kyv::ted::gui
