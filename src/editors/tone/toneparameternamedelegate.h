#pragma once

#include "catalogue/psutility.h"
#include "psdata/psitemstringtable.h"

#include <QHash>
#include <QLatin1String>
#include <QList>
#include <QStringList>

#include <array>

namespace kyv::ted::gui {

// One kind of timbre a tone can play: the category that holds such timbres, its name
// (the catalogue's name of that category) and the tone's timbre type value for it.
struct TimbreInfo {
    kyv::vyro::sysex::PS::Category category;
    QLatin1String name;
    unsigned int timbreType;
};

// The timbres a tone can use, in the order the tone page lists them. The first row is
// the fallback wherever a stored timbre type names no row; type 1 (piano) has none.
inline constexpr std::array<TimbreInfo, 6> s_timbreInfoList{{
    {kyv::vyro::sysex::PS::Melody, QLatin1String("Melody"), 0},
    {kyv::vyro::sysex::PS::Drum, QLatin1String("Drum"), 2},
    {kyv::vyro::sysex::PS::Drawbar, QLatin1String("Drawbar"), 3},
    {kyv::vyro::sysex::PS::LayerTone, QLatin1String("LayerTone"), 4},
    {kyv::vyro::sysex::PS::Synth, QLatin1String("Synth"), 5},
    {kyv::vyro::sysex::PS::Sampling, QLatin1String("Sampling"), 6},
}};

// The display list of a tone's timbre number. Which list applies depends on the tone's
// timbre type, so the list of every timbre is built once and setMode picks one by the
// type the container holds. A timbre's list is its preset names, then its user areas
// ("MelodyUserData0" ...), then its store areas ("MelodyStoreData0" ...); a number's
// entry is the one at that position.
class ToneParameterNameDelegate : public kyv::ted::data::PsItemStringTable::Delegate
{
public:
    using Category = kyv::vyro::sysex::PS::Category;

    // Reads every timbre's preset list and selects the first row's timbre.
    void initialize();

    QStringList getStringList() override;
    QList<unsigned int> getPsValueList() override;
    // Picks the timbre named by the container's stored timbre type, compared without
    // letter case; the first row when none matches. Block and index are not used.
    void setMode(const kyv::ted::data::PsDataContainer *container, QVector<unsigned short> blocks,
                 int index) override;

    Category currentTimbre() const { return m_currentTimbre; }

private:
    Category m_currentTimbre = s_timbreInfoList.front().category;
    QHash<Category, QStringList> m_nameLists;
    QHash<Category, QList<unsigned int>> m_valueLists;
};

}  // namespace kyv::ted::gui
