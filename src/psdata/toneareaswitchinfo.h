#pragma once

#include "psdata/areaswitchinfo.h"

namespace kyv::vyro::data {

// The tone tab: the tone number part 1 plays (the Tone category's overall numbering,
// presets below 420). The tab shows one tone category, given at creation; the editor
// page the keyboard's current tone needs follows that tone's timbre type.
class ToneAreaSwitchInfo : public AreaSwitchInfo
{
    Q_OBJECT

public:
    explicit ToneAreaSwitchInfo(sysex::PS::Category toneCategory = sysex::PS::NoCategory,
                                QObject *parent = nullptr);


    sysex::PS::Category category() const override;
    unsigned short psId() const override;
    // Part 1.
    QVector<unsigned short> psBlock() const override;
    // The tone number of area `index` of the tab's tone category; unsigned(-1) when the
    // model's tone table does not list that area.
    unsigned int listIndexToArea(unsigned int index) const override;
    // The page of part 1's timbre type; NoCategory when it cannot be read or is unknown.
    sysex::PS::Category getPageCategoryFromKeyboard() const override;
    bool getCurrentMemTypeAndAreaFromKeyboard(sysex::PS::MemType *memType, unsigned int *area) const override;
    bool isRequiredAreaSwitch() const override;

    // Splits a tone number into its timbre category and the area the editors show: the
    // timbre area, counted from the category's first user tone for tone numbers of 420
    // and more. Null outputs are skipped.
    void toneNumToMemTypeAndArea(unsigned int toneNumber, sysex::PS::Category *timbreCategory, bool *isPreset,
                                 unsigned int *area) const;

private:
    sysex::PS::Category m_toneCategory;
};

}  // namespace kyv::vyro::data
