/*
 * Holds the constant traits of each user-data category in one static table, and finds a row by its
 * parameter-set category. of() walks the table in order and returns the address of the first row
 * with that psId, so the pointer stays valid for the whole run. A psId with no row gives null.
 */
#include "base/datacategorytraits.h"

namespace kyv::vyro::data {

namespace {

// Only the phrase row sets both size-check flags; rows without a preset name list carry an empty
// string.
constexpr DataCategoryTraits kTraits[] = {
    {PS::Synth, "SYNTH", ".ZSY", "PresetSynthNameList.txt", 0, false, false},
    {PS::LayerTone, "LAYERTONE", ".ZLT", "PresetLayerNameList.txt", 0, false, false},
    {PS::Sampling, "SAMPLING", ".ZWT", "", 2, false, false},
    {PS::Melody, "MELODY", ".ZTN", "PresetMelodyNameList.txt", 0, false, false},
    {PS::Drum, "DRUM", ".ZDR", "PresetDrumNameList.txt", 0, false, false},
    {PS::Drawbar, "DRAWBAR", ".ZDO", "PresetDrawbarNameList.txt", 0, false, false},
    {PS::Patch, "PATCH", ".ZPF", "PresetPatchNameList.txt", 1, false, false},
    {PS::Dsp, "DSP", ".DS7", "PresetDspNameList.txt", 0, false, false},
    {PS::StepSeq, "STEPSEQ", ".ZSS", "PresetStepSeqNameList.txt", 2, false, false},
    {PS::StepSeqChain, "STEPSEQCHAIN", ".ZSC", "", 1, false, false},
    {PS::PhraseDir, "PHRASE", ".ZPH", "PresetPhraseNameList.txt", 2, true, true},
    {PS::ArpeggioDir, "ARPEGGIO", ".ZAR", "PresetArpeggioNameList.txt", 1, false, false},
    {PS::Spec, "SPEC", ".ZST", "", 2, false, false},
    {PS::All, "ALL", ".ZAL", "", 2, false, false},
};

}  // namespace

const DataCategoryTraits *DataCategoryTraits::of(PS::Category psId)
{
    for (const DataCategoryTraits &t : kTraits)
        if (t.psId == psId)
            return &t;
    return nullptr;
}

}  // namespace kyv::vyro::data
