#pragma once

#include <QString>

namespace kyv::vyro::data {

// The sibling model's melody store layout: where its melody store areas lie among the
// tone store areas, and the melody type (template family) of each melody area.
class MelodyUserAreaConverter
{
public:
    MelodyUserAreaConverter() = delete;

    enum MelodyType {
        NoType = -1,
        Piano = 0,
        Strings = 1,
        Guitar = 2,
        Lead = 3,
        Various = 4,
    };

    // Melody store areas up to 109 follow the tone store offset 100; those above skip the
    // ten drum store areas 210 to 219.
    static int melodyAreaToToneArea(int melodyArea);
    // -1 for a tone store area that holds no melody (below 100, or a drum area).
    static int toneAreaToMelodyArea(int toneArea);
    static MelodyType melodyType(int melodyArea);
    static QString melodyTypeToString(MelodyType type);
};

}  // namespace kyv::vyro::data
