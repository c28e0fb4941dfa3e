#pragma once

#include <QStringList>

namespace kyv::ted::data {

// The 128 MIDI note names, note 0 first, each exactly four characters: the pitch class
// in two ("C ", "C#", "Eb" ...) and the octave right-aligned in two ("C -1", "A  4").
class MidiNoteName
{
public:
    // Safe from any thread; the list is built once on first use.
    static QStringList get();
};

}  // namespace kyv::ted::data
