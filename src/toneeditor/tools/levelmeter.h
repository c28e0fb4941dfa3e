#pragma once

#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

class QPainter;
class QTimer;

namespace kyv::ted::gui {

// A row of vertical bars, one per column, each showing a value from 0 to 127 against the
// widget's height. Clicking or dragging in a column sets its value; the new values go
// out as valueChanged(column, value), paced by one timer per column: once a column's
// timer runs, each tick sends the value if it differs from what the previous tick found
// (the first tick always sends), until clear() stops the timers.
class LevelMeter : public QWidget
{
    Q_OBJECT

public:
    // One column: its value and the timer that paces its signals. The timer carries the
    // properties "column" (its position) and "prev" (the value its last tick found;
    // absent before the first tick).
    struct Column {
        Column();
        ~Column();
        Column(const Column &) = delete;
        Column &operator=(const Column &) = delete;

        int value = 0;
        std::unique_ptr<QTimer> sendTimer;
    };

    static constexpr int kItemWidth = 24;
    static constexpr int kMinimumHeight = 50;
    static constexpr std::chrono::milliseconds kSendInterval{50};

    explicit LevelMeter(QWidget *parent = nullptr);
    ~LevelMeter() override;

    int columnCount() const { return int(m_columns.size()); }
    int value(int column) const { return m_columns.at(column)->value; }
    int maxValue() const { return m_maxValue; }
    int hoverColumn() const { return m_hoverColumn; }
    // The timer of a column: its interval (kSendInterval) can be shortened, e.g. by tests.
    QTimer *sendTimer(int column) const { return m_columns.at(column)->sendTimer.get(); }

    int itemWidth() const { return kItemWidth; }
    int itemLeft(int column) const { return column * kItemWidth; }
    int itemTop() const { return 0; }
    int itemHeight() const { return height(); }

    // Column positions passed below must lie between 0 and columnCount() - 1.
    void setColumnCount(int count);
    // Stores the value and emits valueChanged() at once, also for an unchanged value; no
    // range check, no repaint.
    void setValue(int column, int value);
    // Stores the value without a signal and starts the column's timer.
    void setValueWithTimer(int column, int value);
    void startSendTimer(int column);
    // Stops every timer and sets every column to 0 (each emitting valueChanged(i, 0)).
    // The timers' "prev" stays, so the next tick after a click that sets the last sent
    // value again sends nothing.
    void clear();

    // The column under a position, -1 for none. Positions left of the first column
    // belong to none.
    int columnFromPos(QPoint pos) const;
    // The value the position's height stands for (the top row 127, the bottom 0) into
    // the column under it, through its timer.
    void setValueFromPos(QPoint pos);
    void paint1(QPainter *painter, int column);

signals:
    void valueChanged(int column, int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void sendTimerSlot();

private:
    // Whether a column was under the position and got its value.
    bool setValueFromPosition(QPoint pos);

    std::vector<std::unique_ptr<Column>> m_columns;
    const int m_maxValue = 127;
    int m_hoverColumn = -1;
};

}  // namespace kyv::ted::gui
