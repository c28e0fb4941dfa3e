/*
 * Implements the fader. Drag, wheel, arrow keys and the line edit each produce a saturating step
 * or a typed value. The value is clamped to [minimum, maximum], stored, and shown minus the
 * display offset. Wheel, key, typed and programmatic changes emit at once through emitValue. A
 * drag goes through storeAndShow and a time check against the injectable clock, so at most one
 * emission per emit gap leaves at once, and a single-shot timer sends the last dragged value
 * afterwards.
 */
#include "editor/simplefader.h"

#include "editor/mousetracker.h"
#include "editor/simplefaderlineedit.h"
#include "psdata/wholenumber.h"
#include "ui_simplefader.h"

#include <QElapsedTimer>
#include <QWheelEvent>

#include <limits>

namespace kyv::ted::gui {

namespace {

// Milliseconds since the first call; the function-local static starts its timer once, on first
// use.
qint64 monotonicMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

}  // namespace

SimpleFader::SimpleFader(QWidget *parent)
    : QWidget(parent)
    , m_form(std::make_unique<Ui_SimpleFader>())
    , m_clock(&monotonicMs)
{
    m_form->setupUi(this);
    m_form->lineEdit->setMinimumWidth(36);

    connect(m_form->tracker, &MouseTracker::tracking, this, &SimpleFader::setValueByDrag);
    connect(m_form->lineEdit, &QLineEdit::textEdited, this, &SimpleFader::changeLineEditTextColor);
    connect(m_form->lineEdit, &QLineEdit::returnPressed, this, &SimpleFader::setValueByLineEdit);
    connect(m_form->lineEdit, &SimpleFaderLineEdit::keyPressed, this,
            &SimpleFader::setValueByLineEditKeyEvent);
    // Every value emission also requests a parameter change with the same decimal string.
    connect(this, qOverload<QString>(&SimpleFader::valueChanged), this, &SimpleFader::psDataChangeRequired);
    connect(&m_delayedEmitTimer, &QTimer::timeout, this, &SimpleFader::timerSlot);

    // With the default 100 ms gap, the trailing emission comes 200 ms after the last move that was
    // held back.
    m_delayedEmitTimer.setInterval(2 * m_emitGap);
    m_delayedEmitTimer.setSingleShot(true);
    m_emitClockStart = m_clock();
    m_savedTextColor = m_form->lineEdit->palette().color(QPalette::WindowText);
    m_form->lineEdit->setText(QString::number(qint64(m_value - m_displayOffset)));
}

SimpleFader::~SimpleFader() = default;

void SimpleFader::setClock(Clock clock)
{
    // An empty clock falls back to the built-in stopwatch, and the gap is measured afresh from the
    // new clock.
    m_clock = clock ? std::move(clock) : Clock(&monotonicMs);
    m_emitClockStart = m_clock();
}

quint64 SimpleFader::clamp(quint64 value) const
{
    // The setters keep minimum <= maximum, so the result always lies in range.
    return std::max(std::min(value, m_maximum), m_minimum);
}

quint64 SimpleFader::stepped(int delta) const
{
    quint64 result;
    // Saturates before clamping: value 3 with delta -5 gives 0 rather than wrapping, and an upward
    // step past the quint64 limit stops there; negating through qint64 keeps INT_MIN
    // representable.
    if (delta < 0) {
        const quint64 down = quint64(-qint64(delta));
        result = down > m_value ? 0 : m_value - down;
    } else {
        const quint64 up = quint64(delta);
        result = up > std::numeric_limits<quint64>::max() - m_value ? std::numeric_limits<quint64>::max()
                                                                    : m_value + up;
    }
    return clamp(result);
}

void SimpleFader::storeAndShow(quint64 value)
{
    m_value = clamp(value);
    // When the value is below the offset, the unsigned difference wraps and the cast makes it
    // negative: value 60 with offset 64 shows -4.
    const qint64 shown = qint64(m_value - m_displayOffset);
    m_form->lineEdit->setText(m_radix == 1 ? QString::number(shown, 16).toUpper() : QString::number(shown));
}

void SimpleFader::emitValue()
{
    resetLineEditTextColor();
    emit valueChanged(m_value);
    emit valueChanged(QString::number(m_value));
}

void SimpleFader::setValue(quint64 value)
{
    storeAndShow(value);
    emitValue();
    // Keeps a trailing drag emission that is still scheduled from restoring an older dragged
    // value.
    m_pendingValue = m_value;
}

void SimpleFader::setMinMax(quint64 minimum, quint64 maximum)
{
    if (maximum < minimum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    // Emits even when the clamped value equals the old one.
    setValue(clamp(m_value));
}

void SimpleFader::setMinimum(quint64 minimum)
{
    if (m_maximum < minimum)
        return;
    m_minimum = minimum;
    if (m_value < minimum)
        setValue(minimum);
}

void SimpleFader::setMaximum(quint64 maximum)
{
    if (maximum < m_minimum)
        return;
    m_maximum = maximum;
    if (m_value > maximum)
        setValue(maximum);
}

void SimpleFader::setValueFromString(QString value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok, 10);
    // Reads decimal only, whatever the radix; text that does not parse, including an empty string,
    // falls back to the default value.
    setValue(ok ? quint64(number) : m_defaultValue);
}

QString SimpleFader::getWidgetValueAsString()
{
    return QString::number(m_value);
}

void SimpleFader::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib)
{
    // Attribute numbers are unsigned 32-bit: a maximum stored as -1 means all bits set.
    setMinMax(quint32(attrib.minValue), quint32(attrib.maxValue));
    // The range is set first so the default is clamped against the new bounds, and the offset
    // before the value so the text shows with it.
    m_displayOffset = quint32(attrib.displayOffset);
    setValue(quint32(attrib.defaultValue));
    m_defaultValue = quint32(attrib.defaultValue);
}

void SimpleFader::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Uses the vertical delta, or the horizontal one when that is zero; a zero delta counts as
    // upward. Each event moves one step, whatever its size.
    const int d = delta.y() != 0 ? delta.y() : delta.x();
    setValue(stepped(d >= 0 ? m_wheelStep : -m_wheelStep));
    event->accept();
}

void SimpleFader::setValueByDrag(int dx)
{
    storeAndShow(stepped(dx * m_dragStep));
    const qint64 now = m_clock();
    // With a 100 ms gap and an emission at t=0, moves at 50 and 90 only restart the timer, and a
    // move at 150 emits and stops it. If the drag ended at 90, the timer fires at 290 with that
    // value.
    if (now - m_emitClockStart > m_emitGap) {
        m_emitClockStart = now;
        emitValue();
        m_delayedEmitTimer.stop();
    } else {
        m_delayedEmitTimer.start();
    }
    m_pendingValue = m_value;
}

void SimpleFader::setValueByLineEdit()
{
    // A number past either end of what the field shows takes that end.
    const std::optional<kyv::ted::data::WholeNumber> typed =
        kyv::ted::data::WholeNumber::read(m_form->lineEdit->text(), m_radix == 1 ? 16 : 10);
    // Unreadable text puts the current value back into the field and emits it again.
    if (typed)
        setValue(typed->fittedStored(m_minimum, m_maximum, m_displayOffset));
    else
        setValue(m_value);
}

void SimpleFader::setValueByLineEditKeyEvent(int key)
{
    // The line edit has already handled the key; keys other than Up and Down are ignored.
    if (key == Qt::Key_Up)
        setValue(stepped(m_keyStep));
    else if (key == Qt::Key_Down)
        setValue(stepped(-m_keyStep));
}

void SimpleFader::setLineEditTextColor(const QColor &color)
{
    QPalette palette = m_form->lineEdit->palette();
    // Sets all three colour groups, so the colour holds whether the field is focused, unfocused or
    // disabled.
    palette.setColor(QPalette::Active, QPalette::Text, color);
    palette.setColor(QPalette::Inactive, QPalette::Text, color);
    palette.setColor(QPalette::Disabled, QPalette::Text, color);
    m_form->lineEdit->setPalette(palette);
}

void SimpleFader::changeLineEditTextColor()
{
    // textEdited fires only for user edits, so red marks text typed but not yet applied.
    setLineEditTextColor(QColor(255, 0, 0));
}

void SimpleFader::resetLineEditTextColor()
{
    setLineEditTextColor(m_savedTextColor);
}

void SimpleFader::timerSlot()
{
    // Restores the last dragged value before emitting it.
    m_value = m_pendingValue;
    emitValue();
}

}  // namespace kyv::ted::gui

#include "moc_simplefader.cpp"
