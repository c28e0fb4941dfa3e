#pragma once

#include <QStringList>

namespace kyv::ted::gui {

// What a multi-function key does: the raw value of the key's target parameter, which is
// also the position of its text in the target list.
struct PatchMultiFunctionKeyTargets {
    enum E {
        None = 0,
        Phrase1 = 1,
        Phrase2 = 2,
        Tempo = 3,
        Tone = 4,
        StepSeq = 5,
        Chain = 6,
        Dsp = 7,
        DspLine = 8,
        Note = 9,
        CtrlChng = 10,
        ProgChng = 11,
        ChPress = 12,
        PitchBend = 13,
        PolyPress = 14,
    };
    static constexpr int Count = 15;

    // The target list's texts, target 0 first ("Pharse 1" is the keyboard's spelling).
    static QStringList texts()
    {
        return {QStringLiteral("---"),       QStringLiteral("Pharse 1"),  QStringLiteral("Phrase 2"),
                QStringLiteral("Tempo"),     QStringLiteral("Tone"),      QStringLiteral("Step Seq"),
                QStringLiteral("Chain"),     QStringLiteral("DSP"),       QStringLiteral("DSP Line"),
                QStringLiteral("Note"),      QStringLiteral("Ctrl Chng"), QStringLiteral("Prog Chng"),
                QStringLiteral("Ch Press"),  QStringLiteral("Pitch Bend"), QStringLiteral("Poly Press")};
    }
};

}  // namespace kyv::ted::gui
