// A box told over its window: opened once the window manager placed the window, and kept
// over it while the window moves or either of them changes its size.
#include "ui/windowplacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using kyv::vyro::gui::KeepOverWindow;
using kyv::vyro::gui::whenWindowPlaced;

// A window manager in the small: while it holds them, the windows asked to show are
// not exposed yet, as a window manager has not placed them yet.
class WindowPlacementHeldExposes : public QWindowSystemEventHandler
{
public:
    WindowPlacementHeldExposes() : m_previous(QWindowSystemInterfacePrivate::eventHandler)
    {
        QWindowSystemInterfacePrivate::eventHandler = this;
    }
    ~WindowPlacementHeldExposes() override { release(); }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent *event) override
    {
        if (m_holding && event->type == QWindowSystemInterfacePrivate::Expose) {
            const auto *expose = static_cast<QWindowSystemInterfacePrivate::ExposeEvent *>(event);
            m_held.append({expose->window, expose->region});
            return true;
        }
        return m_previous ? m_previous->sendEvent(event) : QWindowSystemEventHandler::sendEvent(event);
    }
    // The windows are placed: the exposes held are handed over.
    void release()
    {
        if (!m_holding)
            return;
        m_holding = false;
        QWindowSystemInterfacePrivate::eventHandler = m_previous;
        for (const auto &[window, region] : std::as_const(m_held))
            if (window)
                QWindowSystemInterface::handleExposeEvent<QWindowSystemInterface::SynchronousDelivery>(window, region);
        m_held.clear();
    }

private:
    QWindowSystemEventHandler *m_previous;
    bool m_holding = true;
    QList<QPair<QPointer<QWindow>, QRegion>> m_held;
};

int windowPlacementDistance(const QWidget &box, const QWidget &window)
{
    return (box.frameGeometry().center() - window.frameGeometry().center()).manhattanLength();
}

class WindowPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        const QRect area = window->screen()->availableGeometry();
        asked = QRect(area.center() - QPoint(250, 200), QSize(500, 400));
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<QWidget> window;
    QRect asked;
};

// With a window manager the window shown is placed, and may be sized again, after the
// show: the box is told once the window is exposed, and stays over the window as the
// window moves and changes its size.
TEST_F(WindowPlacementTest, ABoxOpensOverTheWindowOnceTheWindowManagerPlacedIt)
{
    const QRect placed = asked.translated(70, 40);
    const QRect sized(placed.topLeft(), QSize(640, 480));
    struct Told {
        bool windowExposed = false;
        QPoint boxCentre;
        QPoint windowCentre;
    };
    QList<Told> told;
    const auto tell = [&] {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("warning"), QMessageBox::Ok,
                        window.get());
        const KeepOverWindow keepOver(&box, window.get());
        box.show();
        QCoreApplication::processEvents();
        QWindow *handle = window->windowHandle();
        Told now{handle && handle->isExposed(), {}, {}};
        // The window manager gives the window the size its page asked for.
        QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(handle, sized);
        QCoreApplication::processEvents();
        now.boxCentre = box.frameGeometry().center();
        now.windowCentre = window->frameGeometry().center();
        told.append(now);
        box.hide();
    };
    {
        WindowPlacementHeldExposes manager;
        window->setGeometry(asked);
        window->show();
        whenWindowPlaced(window.get(), window.get(), tell);
        QTest::qWait(50);
        EXPECT_TRUE(told.isEmpty()) << "told before the window was placed";
        QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
            window->windowHandle(), placed);
        manager.release();
    }
    EXPECT_TRUE(QTest::qWaitFor([&told] { return !told.isEmpty(); }, 60000));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().windowExposed);
    EXPECT_EQ(window->geometry(), sized);
    EXPECT_LE((told.first().boxCentre - told.first().windowCentre).manhattanLength(), 4)
        << "the box at " << told.first().boxCentre.x() << ',' << told.first().boxCentre.y()
        << ", its window's centre at " << told.first().windowCentre.x() << ',' << told.first().windowCentre.y();
}

// A window already exposed is told in the next turn of the event loop, not inside the
// call; a context gone by then is told nothing.
TEST_F(WindowPlacementTest, AnExposedWindowIsToldInTheNextTurnAndAContextGoneIsNot)
{
    window->setGeometry(asked);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    int told = 0;
    whenWindowPlaced(window.get(), window.get(), [&told] { ++told; });
    EXPECT_EQ(told, 0) << "told inside the call";
    EXPECT_TRUE(QTest::qWaitFor([&told] { return told == 1; }, 60000));

    auto context = std::make_unique<QObject>();
    whenWindowPlaced(window.get(), context.get(), [&told] { ++told; });
    context.reset();
    QTest::qWait(20);
    EXPECT_EQ(told, 1);
}

// While the guard lives the box follows its window and its own size; once it is gone
// the box stays where it was.
TEST_F(WindowPlacementTest, TheBoxIsKeptOverItsWindowWhileTheGuardLives)
{
    window->setGeometry(asked);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWidget box(window.get(), Qt::Dialog);
    box.resize(200, 100);
    kyv::vyro::gui::showOverWindow(&box, window.get());
    QCoreApplication::processEvents();
    {
        const KeepOverWindow keepOver(&box, window.get());
        window->move(window->pos() + QPoint(60, 30));
        QCoreApplication::processEvents();
        EXPECT_LE(windowPlacementDistance(box, *window), 4) << "after the window moved";
        window->resize(600, 450);
        QCoreApplication::processEvents();
        EXPECT_LE(windowPlacementDistance(box, *window), 4) << "after the window was sized";
        box.resize(300, 160);
        QCoreApplication::processEvents();
        EXPECT_LE(windowPlacementDistance(box, *window), 4) << "after the box was sized";
    }
    const QPoint left = box.pos();
    window->move(window->pos() - QPoint(60, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(box.pos(), left);
}

}  // namespace
