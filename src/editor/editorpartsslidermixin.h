#pragma once

#include <QString>

namespace kyv::ted::gui {

// What the dial and slider parts share so that a press-to-release drag becomes one undo
// step: the stored value when the drag began, and the test that holds undo steps back
// while this slider or any slider synchronized or linked with it is down. Reached from a
// part with dynamic_cast.
class EditorPartsSliderMixin
{
public:
    virtual ~EditorPartsSliderMixin();
    virtual void dummy() {}

    void updateSliderStartValue();
    void updateSynchronizedSlidersStartValue();
    bool isChangedFromStartValue();
    bool checkUndoBufferAppendable();

    QString startValue() const { return m_startValue; }

protected:
    // The start value for the undo step of a finished drag, emptied as it is taken; a
    // null string when there is none to take now.
    QString takeStartValue();

private:
    QString m_startValue;
};

}  // namespace kyv::ted::gui
