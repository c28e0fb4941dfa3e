#include "editor/illuminatedswitchbutton.h"

#include "editor/illuminatedswitchbuttonstylesheets.h"

#include "ui/sharedstyle.h"

namespace kyv {

const char *const IlluminatedSwitchButton::s_styleSheetOn = lampstyle::styleSheetOn;
const char *const IlluminatedSwitchButton::s_styleSheetOff = lampstyle::styleSheetOff;

IlluminatedSwitchButton::IlluminatedSwitchButton(QWidget *parent)
    : QToolButton(parent)
{
    setPalette(QPalette());
    // Lamps look the same whatever the application style is.
    setStyle(kyv::vyro::gui::sharedFusionStyle());
    m_offPalette = palette();
    setOnColor(QColor(0, 255, 255));
    setOnOff(false);
    connect(this, &QToolButton::pressed, this, &IlluminatedSwitchButton::toggle);
}

void IlluminatedSwitchButton::setOnOff(bool on)
{
    const bool previous = m_on;
    m_on = on;
    const bool showOn = on != m_inverse;
    if (m_styleSheetMode) {
        // Setting a style sheet re-styles the button even when it is the one it has,
        // and every reload of a page sets its lamps again.
        const QString sheet = QString::fromLatin1(showOn ? s_styleSheetOn : s_styleSheetOff);
        if (styleSheet() != sheet)
            setStyleSheet(sheet);
    } else
        setPalette(showOn ? m_onPalette : m_offPalette);
    emit stateChanged(on);
    emit stateChanged(this, previous);
}

void IlluminatedSwitchButton::toggle()
{
    setOnOff(!m_on);
}

void IlluminatedSwitchButton::setStyleSheetMode(bool on)
{
    m_styleSheetMode = on;
    if (!on)
        setStyleSheet(QString());
}

void IlluminatedSwitchButton::setOnColor(const QColor &color)
{
    if (!m_styleSheetMode)
        m_onPalette = QPalette(color);
    if (m_on)
        setOnOff(true);
}

void IlluminatedSwitchButton::setOffColor(const QColor &color)
{
    if (!m_styleSheetMode)
        m_offPalette = QPalette(color);
    if (!m_on)
        setOnOff(false);
}

}  // namespace kyv

#include "moc_illuminatedswitchbutton.cpp"
