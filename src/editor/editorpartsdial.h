#pragma once

#include "editor/editorpartsmixin.h"
#include "editor/updowndial.h"

namespace kyv::ted::gui {

// A vertical-drag dial bound to a numeric parameter. Its value string is the stored
// number; the display offset only changes numbers shown to and typed by the user. The
// move range is the number of pixels of drag that cover the whole value range.
class EditorPartsDial : public kyv::UpDownDial, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsDial(QWidget *parent = nullptr);

    void setDisplayOffset(int offset) { m_displayOffset = offset; }
    int displayOffset() const { return m_displayOffset; }
    void setDefaultValue(int value) { m_defaultValue = value; }
    int defaultValue() const { return m_defaultValue; }
    int moveRange() const { return m_moveRange; }
    void setMoveRange(int range);
    // Pages call it after changing the range, so the whole range keeps its pixels.
    void updateMoveRange();

    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList) override {}
    QString getWidgetValueAsString() override;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;

signals:
    void psDataChangeRequired(QString value);

private slots:
    void emitPsDataChangeRequired(int value);

private:
    int m_displayOffset = 0;
    int m_defaultValue = 0;
    int m_moveRange = 256;
};

}  // namespace kyv::ted::gui
