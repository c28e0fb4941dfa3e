#pragma once

#include "editor/editorpartsmixin.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class Ui_SimpleFader;

namespace kyv::ted::gui {

// A compact editor of an unsigned 64-bit value: a line edit that shows it beside a strip
// the user drags sideways. The wheel over the fader and Up/Down in the line edit step
// it; typing a number and Return sets it. While the user drags, emissions are thinned to
// one per emit gap, and a single-shot timer delivers the last dragged value afterwards,
// which bounds the parameter messages a drag sends to the keyboard.
//
// The value string (requested, and read by setValueFromString) is the plain stored number
// in decimal; the display offset and the radix only change what the user sees and types.
class SimpleFader : public QWidget, public EditorPartsMixin
{
    Q_OBJECT

public:
    // Milliseconds from any fixed point; monotonic.
    using Clock = std::function<qint64()>;

    explicit SimpleFader(QWidget *parent = nullptr);
    ~SimpleFader() override;

    void setValue(quint64 value);
    // Ignored when maximum < minimum; otherwise emits, even when the value stays.
    void setMinMax(quint64 minimum, quint64 maximum);
    // Each ignored when it would put the maximum below the minimum; they emit only when
    // they move the value.
    void setMinimum(quint64 minimum);
    void setMaximum(quint64 maximum);

    quint64 value() const { return m_value; }
    quint64 minimum() const { return m_minimum; }
    quint64 maximum() const { return m_maximum; }
    quint64 displayOffset() const { return m_displayOffset; }
    quint64 defaultValue() const { return m_defaultValue; }

    // The trailing emission of a drag waits twice the least time between two immediate
    // ones; tests shorten it.
    void setTrailingInterval(int ms) { m_delayedEmitTimer.setInterval(ms); }
    // Replaces the stopwatch of the drag throttle (tests drive time through it).
    void setClock(Clock clock);

    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList) override {}
    QString getWidgetValueAsString() override;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;

    Ui_SimpleFader *form() const { return m_form.get(); }

    int m_dragStep = 1;
    int m_wheelStep = 1;
    // 0 decimal, 1 hexadecimal (upper-case digits).
    int m_radix = 0;

signals:
    void valueChanged(quint64 value);
    void valueChanged(QString value);
    void psDataChangeRequired(QString value);

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void setValueByDrag(int dx);
    void setValueByLineEdit();
    void setValueByLineEditKeyEvent(int key);
    void changeLineEditTextColor();
    void resetLineEditTextColor();
    void timerSlot();

private:
    quint64 clamp(quint64 value) const;
    quint64 stepped(int delta) const;
    // Clamps, stores and shows; no emission.
    void storeAndShow(quint64 value);
    void emitValue();
    void setLineEditTextColor(const QColor &color);

    std::unique_ptr<Ui_SimpleFader> m_form;
    quint64 m_maximum = 100;
    quint64 m_minimum = 0;
    quint64 m_value = 0;
    quint64 m_defaultValue = 0;
    quint64 m_displayOffset = 0;
    int m_emitGap = 100;
    int m_keyStep = 1;
    Clock m_clock;
    qint64 m_emitClockStart = 0;
    QTimer m_delayedEmitTimer;
    quint64 m_pendingValue = 0;
    QColor m_savedTextColor;
};

}  // namespace kyv::ted::gui
