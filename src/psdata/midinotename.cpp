/*
 * Builds the 128 MIDI note names once and returns the same shared list on every call.
 */
#include "psdata/midinotename.h"

namespace kyv::ted::data {

QStringList MidiNoteName::get()
{
    static const QStringList names = [] {
        static const char *const pitchClasses[12] = {"C ", "C#", "D ", "Eb", "E ", "F ",
                                                     "F#", "G ", "Ab", "A ", "Bb", "B "};
        QStringList list;
        list.reserve(128);
        for (int n = 0; n < 128; ++n)
            list.append(QLatin1String(pitchClasses[n % 12]) + QStringLiteral("%1").arg(n / 12 - 1, 2));
        return list;
    }();
    return names;
}

}  // namespace kyv::ted::data
