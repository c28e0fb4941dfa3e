#pragma once

#include "editor/editorpartsilluminatedswitchbutton.h"

#include <functional>

namespace kyv::ted::gui {

// The lamp that switches a part's DSP line. The button of part 1 stays lit while the
// keyboard's part 1 plays a solo-synth tone (timbre type 5), and keeps its lamp as it
// was when the keyboard does not answer the timbre query. That query, and whatever the
// change of the lamp sets off, waits behind the waiting window as the program's other
// keyboard waits do, however the lamp is set: a press, an undo or redo, a paste, a value
// that follows another page's.
class DspLineSelectButton : public EditorPartsIlluminatedSwitchButton
{
    Q_OBJECT

public:
    // The timbre type of part 1's tone; negative when the keyboard did not answer.
    using TimbreQuery = std::function<int()>;

    explicit DspLineSelectButton(QWidget *parent = nullptr);

    void setOnOff(bool on) override;

    // Replaces the blocking keyboard query (an empty function restores it).
    void setTimbreQuery(TimbreQuery query);

    // Whether this is part 1's button, whose lamp follows part 1's timbre; pages name
    // the same flag m_part1TimbreCheck.
    bool m_isPart1 = false;
    bool &m_part1TimbreCheck = m_isPart1;

private:
    TimbreQuery m_timbreQuery;
    // Whether the query is the keyboard's own, which blocks.
    bool m_queryAsksKeyboard = true;
};

}  // namespace kyv::ted::gui
