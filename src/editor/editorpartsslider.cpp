/*
 * Implements the slider part. Value changes become display-string requests to the page, and a
 * press-to-release drag becomes one undo step through the slider mixin. A press records start
 * values for this slider and for every slider synchronized or linked with it. A release goes
 * through finishSliderPressWithStep, which requests the current value once more only when the
 * stored value moved. The page then asks getPreviousPsValue, which hands over the drag's start
 * value when one can be taken and the container's stored value otherwise. The tool tip shows the
 * value less the attribute's display offset, while the request carries the raw value.
 */
#include "editor/editorpartsslider.h"

#include <QCursor>
#include <QToolTip>
#include <QWheelEvent>

namespace kyv::ted::gui {

EditorPartsSlider::EditorPartsSlider(QWidget *parent)
    : QSlider(parent)
{
    // The part itself is listed as the one slider whose press holds its undo steps back, besides
    // its synchronized and linked parts; a page may replace this list.
    m_undoHoldParts = {this};
    connect(this, &QAbstractSlider::valueChanged, this, &EditorPartsSlider::emitPsDataChangeRequired);
    connect(this, &QAbstractSlider::sliderPressed, this, &EditorPartsSlider::onSliderPressed);
    connect(this, &QAbstractSlider::sliderReleased, this, &EditorPartsSlider::onSliderReleased);
}

void EditorPartsSlider::emitPsDataChangeRequired(int value)
{
    // A hidden slider, such as one set up or reloaded off screen, shows no tip but still requests.
    if (isVisible()) {
        // Under the mouse the tip follows the cursor; for a keyboard or programmatic change it
        // sits at the slider's top-left corner.
        const QPoint at = underMouse() ? QCursor::pos() : mapToGlobal(QPoint(0, 0));
        // The shown number is offset, the request is not: value 64 with display offset 64 shows 0,
        // and the request below still carries "64".
        QToolTip::showText(at, QString::number(value - m_displayOffset), this);
    }
    emit psDataChangeRequired(QString::number(value));
}

void EditorPartsSlider::onSliderPressed()
{
    // Order matters only in that both run before any value of the drag is stored, so each start
    // value is the stored value from before the drag.
    updateSliderStartValue();
    updateSynchronizedSlidersStartValue();
}

void EditorPartsSlider::onSliderReleased()
{
    // The repeated request happens only when the drag changed the stored value; it is then
    // recorded as one step whose previous value is the drag's start value.
    finishSliderPressWithStep([this] { emitPsDataChangeRequired(value()); });
}

void EditorPartsSlider::setValueFromString(QString value)
{
    bool ok = false;
    // Decimal only; a string that is not an integer, such as "abc", sets 0, which QAbstractSlider
    // clamps into the slider's range, and nothing is thrown.
    const int number = value.toInt(&ok, 10);
    setValue(ok ? number : 0);
}

QString EditorPartsSlider::getWidgetValueAsString()
{
    return QString::number(value());
}

void EditorPartsSlider::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib)
{
    // The range goes in before the value, so the default is clamped into the new range. bindRow
    // calls this under a container lock, so the request that setValue triggers is ignored.
    setMinimum(attrib.minValue);
    setMaximum(attrib.maxValue);
    setValue(attrib.defaultValue);
    m_displayOffset = attrib.displayOffset;
}

bool EditorPartsSlider::undoBufferAppendable()
{
    return checkUndoBufferAppendable();
}

QString EditorPartsSlider::getPreviousPsValue()
{
    // Taking empties the start value, so only the first step after a drag gets it; a null result
    // falls back to the value the owner page's container still holds.
    const QString start = takeStartValue();
    return start.isNull() ? EditorPartsMixin::getPreviousPsValue() : start;
}

void EditorPartsSlider::wheelEvent(QWheelEvent *event)
{
    setFocus();
    const QPoint delta = event->angleDelta();
    // The vertical delta wins, and the horizontal one is used only when there is no vertical
    // delta. Each event moves by exactly one step whatever its size, so a delta of 120 or of 15
    // both move by one.
    const int d = delta.y() != 0 ? delta.y() : delta.x();
    // When both deltas are zero the event goes to QSlider unchanged.
    if (d < 0)
        setValue(value() - 1);
    else if (d > 0)
        setValue(value() + 1);
    else
        QSlider::wheelEvent(event);
}

}  // namespace kyv::ted::gui

#include "moc_editorpartsslider.cpp"
