/*
 * Implements the bar widget. Columns live in a vector of owned Column objects, each with its own
 * repeating timer. Presses and drags turn the pointer's height into a value and store it through
 * setValueWithTimer(), and sendTimerSlot() later emits that value when it differs from the timer's
 * previous tick. Painting draws each column's dark background and a green bar whose top follows
 * the value, then a translucent highlight over the hovered column.
 */
#include "toneeditor/tools/levelmeter.h"

#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace kyv::ted::gui {

namespace {
Q_LOGGING_CATEGORY(lcLevelMeter, "zq.levelmeter", QtInfoMsg)

const char *const kColumnProperty = "column";
const char *const kPrevProperty = "prev";
}  // namespace

LevelMeter::Column::Column()
    : sendTimer(std::make_unique<QTimer>())
{ }

LevelMeter::Column::~Column() = default;

LevelMeter::LevelMeter(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(kMinimumHeight);
    setMouseTracking(true);
    setColumnCount(16);
}

LevelMeter::~LevelMeter() = default;

void LevelMeter::setColumnCount(int count)
{
    while (int(m_columns.size()) < count) {
        auto column = std::make_unique<Column>();
        QTimer *timer = column->sendTimer.get();
        timer->setInterval(kSendInterval);
        timer->setSingleShot(false);
        // The column index is the size before push_back, e.g. 0 for the first column added, so
        // each timer knows its own position.
        timer->setProperty(kColumnProperty, columnCount());
        connect(timer, &QTimer::timeout, this, &LevelMeter::sendTimerSlot);
        m_columns.push_back(std::move(column));
    }
    // std::max keeps a negative count from emptying below zero; popping a Column destroys its
    // QTimer, which ends its ticks.
    while (int(m_columns.size()) > std::max(count, 0))
        m_columns.pop_back();
}

void LevelMeter::setValue(int column, int value)
{
    m_columns.at(column)->value = value;
    emit valueChanged(column, value);
}

void LevelMeter::setValueWithTimer(int column, int value)
{
    m_columns.at(column)->value = value;
    startSendTimer(column);
}

void LevelMeter::startSendTimer(int column)
{
    QTimer *timer = m_columns.at(column)->sendTimer.get();
    if (!timer->isActive())
        timer->start();
}

void LevelMeter::sendTimerSlot()
{
    // One slot serves every column, which it finds through the sender's "column" property;
    // QPointer notices if the timer is deleted during setValue()'s signal.
    const QPointer<QTimer> timer = qobject_cast<QTimer *>(sender());
    if (!timer)
        return;
    const int column = timer->property(kColumnProperty).toInt();
    if (column < 0 || column >= columnCount())
        return;
    const int value = m_columns.at(column)->value;
    const QVariant prev = timer->property(kPrevProperty);
    // A first tick always sends, having no "prev"; later ticks send only on change, e.g. prev 64
    // and value 64 sends nothing.
    if (!prev.isValid() || prev.toInt() != value)
        setValue(column, value);
    // A receiver may have removed the column meanwhile.
    if (timer)
        timer->setProperty(kPrevProperty, value);
}

void LevelMeter::clear()
{
    for (int i = 0; i < columnCount(); ++i) {
        m_columns.at(i)->sendTimer->stop();
        setValue(i, 0);
    }
    // setValue() does not repaint, so one update() follows the loop.
    update();
}

int LevelMeter::columnFromPos(QPoint pos) const
{
    // Floor, not truncation: x from -23 to -1 lies left of column 0, not in it.
    if (pos.x() < 0)
        return -1;
    // E.g. x 50 gives 50 / 24 = 2, column 2; an x past the last column gives -1.
    const int column = pos.x() / kItemWidth;
    return column < columnCount() ? column : -1;
}

bool LevelMeter::setValueFromPosition(QPoint pos)
{
    const int h = itemHeight();
    // r runs from 1 at the top row to 0 at the bottom: height 100 and y 25 give 0.75, value
    // int(0.75 * 127) = 95. A zero height gives 0, and the clamp maps points above or below the
    // widget to 1 or 0.
    double r = h > 0 ? 1.0 - double(pos.y()) / double(h) : 0.0;
    r = std::clamp(r, 0.0, 1.0);
    const int column = columnFromPos(pos);
    if (column < 0)
        return false;
    setValueWithTimer(column, int(r * m_maxValue));
    return true;
}

void LevelMeter::setValueFromPos(QPoint pos)
{
    setValueFromPosition(pos);
}

void LevelMeter::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        setValueFromPos(event->position().toPoint());
        update();
    }
}

void LevelMeter::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A drag that sets a value repaints even when the hover column stays the same.
    bool set = false;
    if (event->buttons() & Qt::LeftButton)
        set = setValueFromPosition(pos);
    const int column = columnFromPos(pos);
    if (set || column != m_hoverColumn) {
        m_hoverColumn = column;
        update();
        qCDebug(lcLevelMeter) << pos;
    }
}

void LevelMeter::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // -1 removes the hover highlight on the next paint.
    m_hoverColumn = -1;
    update();
}

void LevelMeter::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    for (int i = 0; i < columnCount(); ++i)
        paint1(&painter, i);
    // The range check skips a hover column that no longer exists after the count shrank.
    if (m_hoverColumn >= 0 && m_hoverColumn < columnCount()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 48));
        painter.drawRect(QRect(itemLeft(m_hoverColumn), itemTop(), itemWidth(), itemHeight()));
    }
}

void LevelMeter::paint1(QPainter *painter, int column)
{
    const int left = itemLeft(column);
    const int h = itemHeight();
    const QRect whole(left, itemTop(), itemWidth(), h);
    painter->setPen(Qt::NoPen);

    QLinearGradient gradient(left, 0, left + itemWidth(), 0);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::darkGray);
    painter->setBrush(gradient);
    painter->drawRect(whole);

    gradient.setColorAt(0, QColor(0, 255, 0));
    gradient.setColorAt(1, QColor(0, 160, 0));
    painter->setBrush(gradient);
    // E.g. value 127 gives top 0 (full bar), 0 gives top h (empty), and 64 on height 100 gives
    // int(0.496 * 100) = 49.
    const int top = int((1.0 - double(m_columns.at(column)->value) / double(m_maxValue)) * h);
    // A full-height rectangle from the bar's top: what lies below the widget is clipped.
    painter->drawRect(QRect(left, top, itemWidth(), h));
}

}  // namespace kyv::ted::gui

#include "moc_levelmeter.cpp"
