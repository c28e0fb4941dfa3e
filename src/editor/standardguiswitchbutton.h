#pragma once

#include <QWidget>

#include <memory>

class QToolButton;

namespace Ui {
class StandardGuiSwitchButton;
}

namespace kyv {

// A two-way switch of exclusive tool buttons: "upper" is side 1; side 2 is "right"
// (horizontal) or "under" (vertical, the default).
class StandardGuiSwitchButton : public QWidget
{
    Q_OBJECT

public:
    explicit StandardGuiSwitchButton(QWidget *parent = nullptr);
    ~StandardGuiSwitchButton() override;

    int state() const { return m_state; }
    void setState(int state);
    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);
    void setDisplayText(const QString &side1, const QString &side2);
    void setReverse(bool reverse);

    QToolButton *rightButton() const;
    QToolButton *underButton() const;

signals:
    void side1Pushed();
    void side2Pushed();
    void stateChanged(int state);

private slots:
    void setStateByButton();

private:
    QToolButton *side2Button() const;

    std::unique_ptr<Ui::StandardGuiSwitchButton> m_ui;
    Qt::Orientation m_orientation = Qt::Vertical;
    int m_state = 0;
};

}  // namespace kyv
