/*
 * Binds a dial's integer value to a parameter string. Each valueChanged is re-emitted as
 * psDataChangeRequired carrying the decimal number, and a loaded string sets the value.
 * setupByPsAttribute takes the range, value, offset and default from the attribute, then
 * recomputes the drag step so the new range still spans the stored pixel count.
 */
#include "editor/editorpartsdial.h"

#include "ui/sharedstyle.h"

namespace kyv::ted::gui {

EditorPartsDial::EditorPartsDial(QWidget *parent)
    : UpDownDial(parent)
{
    setStyle(kyv::vyro::gui::sharedFusionStyle());
    connect(this, &QAbstractSlider::valueChanged, this, &EditorPartsDial::emitPsDataChangeRequired);
}

void EditorPartsDial::emitPsDataChangeRequired(int value)
{
    emit psDataChangeRequired(QString::number(value));
}

void EditorPartsDial::setMoveRange(int range)
{
    // Example: a 0..127 parameter over the default 256 pixels moves 127/256, about half a value
    // per pixel of drag.
    m_moveRange = range;
    // No pixel count covers the range: keep the old step rather than divide by zero.
    if (range > 0)
        setMoveStep(double(maximum() - minimum()) / double(range));
}

void EditorPartsDial::updateMoveRange()
{
    setMoveRange(moveRange());
}

void EditorPartsDial::setValueFromString(QString value)
{
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    // Any text toInt rejects, such as "" or "12a", loads the default value instead.
    setValue(ok ? number : m_defaultValue);
}

QString EditorPartsDial::getWidgetValueAsString()
{
    return QString::number(value());
}

void EditorPartsDial::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib)
{
    // The range goes in before the value, so the default is clamped to the new range and not to
    // the old one.
    setMinimum(attrib.minValue);
    setMaximum(attrib.maxValue);
    setValue(attrib.defaultValue);
    setDisplayOffset(attrib.displayOffset);
    setDefaultValue(attrib.defaultValue);
    // This comes last because the step depends on the minimum and maximum just set.
    updateMoveRange();
}

}  // namespace kyv::ted::gui

#include "moc_editorpartsdial.cpp"
