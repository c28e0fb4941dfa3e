/*
 * Places top-level windows and boxes inside the screen's available area and over other windows. It
 * uses the frame margins the platform reports once a window is shown, or an estimate from the
 * style before that. placeOverWindow() centres the frame over the host window and clamps it to the
 * area. showOverWindow() places the window again if the real frame differs from the estimate.
 * whenWindowPlaced() puts a call off until the window is exposed, and KeepOverWindow places the
 * box again when its host changes; their event filters only watch and pass every event on.
 */
#include "ui/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace kyv::vyro::gui {

namespace {

QRect windowPlacementArea(const QWidget *window)
{
    // Falls back to the primary screen when there is no window or it has no screen. With no screen
    // at all it returns an empty rectangle, which callers take as no bound.
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame's place around the window: left, top, right and bottom widths.
QMargins windowPlacementFrame(const QWidget *window)
{
    // Reported margins are used only for a visible window; null margins fall through to the
    // estimate.
    if (const QWindow *handle = window->windowHandle(); handle && window->isVisible()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    const QStyle *style = window->style();
    // The border is at least 1 and the title at least 24. A style giving 4 and 20 yields margins
    // 4, 28, 4, 4.
    const int border = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    const int title = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 24);
    return {border, title + border, border, border};
}

// Calls `then` (in `context`'s turn of the event loop, not inside the expose) once
// `window` is exposed, then goes.
class WindowPlacementExposeWatch : public QObject
{
public:
    WindowPlacementExposeWatch(QWindow *window, QObject *context, std::function<void()> then)
        : QObject(window)
        , m_context(context)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // m_done stops a second expose, arriving before deleteLater() removes the filter, from
        // calling `then` twice.
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() && !m_done) {
            m_done = true;
            // If the context is gone by now, `then` is dropped.
            if (m_context)
                QTimer::singleShot(0, m_context, m_then);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_then;
    bool m_done = false;
};

// Places the open box over its window again whenever that window moves or either of
// them changes its size.
class WindowPlacementKeepOver : public QObject
{
public:
    WindowPlacementKeepOver(QWidget *box, QWidget *window)
        : m_box(box)
        , m_window(window)
    {
        window->installEventFilter(this);
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // For the box only its resize counts: its moves come from placeOverWindow() itself.
        const bool placed = watched == m_window ? type == QEvent::Move || type == QEvent::Resize
                                                : type == QEvent::Resize;
        if (placed && m_box && m_window && m_box->isVisible())
            placeOverWindow(m_box, m_window);
        return false;
    }

private:
    QPointer<QWidget> m_box;
    QPointer<QWidget> m_window;
};

}  // namespace

QSize windowFrameExtra(const QWidget *window)
{
    if (!window)
        return {};
    const QMargins frame = windowPlacementFrame(window);
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

QSize boundedToAvailableArea(const QWidget *window, QSize size)
{
    const QRect area = windowPlacementArea(window);
    if (area.isEmpty())
        return size;
    // expandedTo() keeps the room at 1×1 or more when the frame is larger than the area. An area
    // of 1920×1040 with an extra 8×32 leaves 1912×1008.
    const QSize room = (area.size() - windowFrameExtra(window)).expandedTo(QSize(1, 1));
    return size.boundedTo(room);
}

void placeOverWindow(QWidget *window, const QWidget *over)
{
    if (!window || !over)
        return;
    const QWidget *host = over->window();
    const QMargins frame = windowPlacementFrame(window);
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(host->frameGeometry().center());
    const QRect area = windowPlacementArea(host);
    if (!area.isEmpty()) {
        // Right and bottom are clamped before left and top, so a window larger than the area keeps
        // its top-left corner on screen.
        outer.moveRight(std::min(outer.right(), area.right()));
        outer.moveBottom(std::min(outer.bottom(), area.bottom()));
        outer.moveLeft(std::max(outer.left(), area.left()));
        outer.moveTop(std::max(outer.top(), area.top()));
    }
    // move() places the frame's corner for a top-level window.
    window->move(outer.topLeft());
}

void showOverWindow(QWidget *window, const QWidget *over)
{
    if (!window)
        return;
    const QMargins estimated = windowPlacementFrame(window);
    placeOverWindow(window, over);
    window->show();
    // Placed a second time only when the frame after showing differs from the estimate used.
    if (windowPlacementFrame(window) != estimated)
        placeOverWindow(window, over);
}

void keepInsideAvailableArea(QWidget *window)
{
    if (!window)
        return;
    const QRect area = windowPlacementArea(window);
    if (area.isEmpty())
        return;
    QRect outer(window->pos(), window->size().grownBy(windowPlacementFrame(window)));
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    if (outer.topLeft() != window->pos())
        window->move(outer.topLeft());
}

void whenWindowPlaced(QWidget *window, QObject *context, std::function<void()> then)
{
    if (!window || !context || !then)
        return;
    // The handle belongs to the top-level window. Without a handle, or when already exposed,
    // `then` runs in the next turn.
    if (QWindow *handle = window->window()->windowHandle(); handle && !handle->isExposed())
        new WindowPlacementExposeWatch(handle, context, std::move(then));
    else
        QTimer::singleShot(0, context, std::move(then));
}

KeepOverWindow::KeepOverWindow(QWidget *box, const QWidget *over)
{
    // The watch follows over's top-level window; with a null box or over nothing is watched.
    if (box && over)
        m_watch = std::make_unique<WindowPlacementKeepOver>(box, over->window());
}

KeepOverWindow::~KeepOverWindow() = default;

}  // namespace kyv::vyro::gui
