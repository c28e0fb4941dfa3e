#pragma once

#include <QColor>
#include <QPalette>
#include <QToolButton>

namespace kyv {

// A lamp-like tool button: each press toggles it between off and on, and its look
// (a style sheet, or in palette mode a palette) says which. Every state change goes
// through the virtual setOnOff, which re-applies the look and emits both signals even
// when the state stays the same.
class IlluminatedSwitchButton : public QToolButton
{
    Q_OBJECT

public:
    static const char *const s_styleSheetOn;
    static const char *const s_styleSheetOff;

    explicit IlluminatedSwitchButton(QWidget *parent = nullptr);

    virtual void setOnOff(bool on);
    bool isOn() const { return m_on; }
    bool isOff() const { return !m_on; }
    // Shows the on look while off and the reverse; takes effect at the next setOnOff.
    bool isInverse() const { return m_inverse; }
    void setInverse(bool inverse) { m_inverse = inverse; }
    // Off clears the style sheet at once; on shows at the next setOnOff.
    void setStyleSheetMode(bool on);
    bool isStyleSheetMode() const { return m_styleSheetMode; }
    // In palette mode: the palette generated from the colour; re-applied when it shows.
    void setOnColor(const QColor &color);
    void setOffColor(const QColor &color);

signals:
    void stateChanged(bool on);
    // The button and the state it had before the change.
    void stateChanged(QWidget *button, bool previous);

public slots:
    void toggle();

private:
    bool m_on = false;
    QPalette m_offPalette;
    QPalette m_onPalette;
    bool m_inverse = false;
    bool m_styleSheetMode = true;
};

}  // namespace kyv
