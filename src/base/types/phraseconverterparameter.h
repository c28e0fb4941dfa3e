#pragma once

#include <QSet>
#include <QtGlobal>

namespace kyv::vyro::etc {

// Options of the MIDI-file-to-phrase converter, kept in the settings.
struct PhraseConverterParameter {
    // Kinds of MIDI event the converter takes over; the settings key of each is its name.
    enum Event : qint32 {
        Note = 0,
        Bend = 1,
        Hold = 2,
        Soft = 3,
        Sostenuto = 4,
        Modulation = 5,
        Knob1 = 6,
        Knob2 = 7,
        Knob3 = 8,
        Knob4 = 9,
    };
    static constexpr int EventCount = 10;

    quint32 channel = 0;  // the chosen MIDI channel entry
    quint32 start = 0;    // start mode 0 to 4
    quint32 end = 0;      // end mode 0 to 2
    QSet<Event> validEvents;

    friend bool operator==(const PhraseConverterParameter &, const PhraseConverterParameter &) = default;
};

}  // namespace kyv::vyro::etc
