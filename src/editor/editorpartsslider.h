#pragma once

#include "editor/editorpartsmixin.h"
#include "editor/editorpartsslidermixin.h"

#include <QSlider>

namespace kyv::ted::gui {

// A slider bound to a numeric parameter: a tool tip shows the displayed value while it
// moves, the wheel steps by one, and a press-to-release drag is one undo step.
class EditorPartsSlider : public QSlider, public EditorPartsMixin, public EditorPartsSliderMixin
{
    Q_OBJECT

public:
    explicit EditorPartsSlider(QWidget *parent = nullptr);

    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList) override {}
    QString getWidgetValueAsString() override;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;
    bool undoBufferAppendable() override;
    QString getPreviousPsValue() override;

    int displayOffset() const { return m_displayOffset; }

signals:
    void psDataChangeRequired(QString value);

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void emitPsDataChangeRequired(int value);
    void onSliderPressed();
    void onSliderReleased();

private:
    int m_displayOffset = 0;
};

}  // namespace kyv::ted::gui
