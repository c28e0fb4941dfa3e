#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace kyv::ted::gui {

// What the dial and slider parts share so that a press-to-release drag becomes one undo
// step: the stored value when the drag began, and the test that holds undo steps back
// while this slider or any slider synchronized or linked with it is down. Reached from a
// part with dynamic_cast.
class EditorPartsMixin;

class EditorPartsSliderMixin
{
public:
    virtual ~EditorPartsSliderMixin();
    virtual void dummy() {}

    void updateSliderStartValue();
    // Ends a press: true when the stored value moved since the press. A press that
    // changed nothing leaves no start value to take (in this part nor in the parts it
    // took start values for), so a later wheel or typed change records its own
    // previous value.
    bool finishSliderPress();
    void updateSynchronizedSlidersStartValue();
    bool isChangedFromStartValue();
    bool checkUndoBufferAppendable();

    // The start value a step would take; empty when there is none to take.
    QString startValue() const { return m_startValueStale ? QString() : m_startValue; }
    // Whether the part's request now is the release's, made only so that the drag is
    // recorded as one step: its value went out with the drag's last change, so a page that
    // plays requests itself (as control changes) does not play it again.
    bool isRequestingStep() const { return m_requestingStep; }

    // The parts whose held-down sliders keep this part's undo step back (besides its
    // synchronized and linked parts): the part itself, as the dial and slider parts set
    // it (an empty list counts as that too). A page replaces the list where one drag
    // of one control moves others that must not record steps of their own meanwhile.
    QList<EditorPartsMixin *> m_undoHoldParts;

protected:
    // The start value for the undo step of a finished drag, emptied as it is taken; a
    // null string when there is none to take now.
    QString takeStartValue();
    // Ends a press as finishSliderPress() does; when the drag moved the stored value,
    // `request` asks for the part's value once more, now that the page may record the
    // drag as one step. The drag's last change has stored and sent that value already, so
    // the sets of this part and of the parts synchronized or linked with it send nothing
    // meanwhile: one message per change.
    void finishSliderPressWithStep(const std::function<void()> &request);

private:
    QList<EditorPartsMixin *> undoHoldParts();

    QString m_startValue;
    // Set when a press ended without a change: the value still tells later releases
    // that nothing changed, but no step takes it.
    bool m_startValueStale = false;
    bool m_requestingStep = false;
};

}  // namespace kyv::ted::gui
