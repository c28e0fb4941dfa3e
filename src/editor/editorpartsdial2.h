#pragma once

#include "editor/editorpartsdial.h"
#include "editor/editorpartsslidermixin.h"

#include <QTimer>

#include <memory>

namespace kyv::ted::gui {

class SimpleFaderLineEdit;

// The dial every page builds: the displayed value drawn in its middle, an input box laid
// over it for typing a value (closed 500 ms after the last wheel turn or when the focus
// leaves it, pinned open in view mode), and one undo step per press-to-release drag.
class EditorPartsDial2 : public EditorPartsDial, public EditorPartsSliderMixin
{
    Q_OBJECT

public:
    explicit EditorPartsDial2(QWidget *parent = nullptr);
    ~EditorPartsDial2() override;

    void setViewMode(bool viewMode) override;
    void setAppendixContextMenu() override;
    bool undoBufferAppendable() override;
    QString getPreviousPsValue() override;

    SimpleFaderLineEdit *inputBox() const { return m_inputBox.get(); }
    QTimer *hideTimer() { return &m_hideTimer; }

public slots:
    void performSliderPress();
    void performSliderRelease();

protected slots:
    virtual void onDialValueChanged(int value);

private slots:
    void onLineEditKeyPressed(int key);
    void onLineEditEditingFinished();
    void hideLineEdit();
    void showLineEdit();
    void onSliderPressed();
    void onSliderReleased();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeLineEdit();

    std::unique_ptr<SimpleFaderLineEdit> m_inputBox;
    QTimer m_hideTimer;
    bool m_viewMode = false;
};

}  // namespace kyv::ted::gui
