// A dial or a fader pressed before a keyboard wait and let go during it: the release
// reaches it, so it is not left held down, which would hold back every undo step of the
// page's part (and of the parts linked with it) from then on.
#include "catalogue/psids.h"
#include "editortesthelpers.h"
#include "widgettesthelpers.h"
#include "windowsysteminput.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorpartsslider.h"
#include "editor/undobuffer.h"
#include "psdata/psdatacontainer.h"
#include "ui/waitingnotifierwindow.h"

#include <QGuiApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace kyv::ted::gui;
using kyv::ted::comm::KeyboardCommunicatorTed;
using kyv::ted::data::PsDataContainer;
using zqtest::DeliverLater;
using zqtest::DeliverNow;
using zqtest::windowSystemMouse;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// The dial and the fader of a page in a window of its own, bound to the tone level and
// a send, against the simulated keyboard.
class WaitReleaseEditorTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        QInputDevice::primaryKeyboard();
        QPointingDevice::primaryPointingDevice();
        container = std::make_unique<PsDataContainer>(PS::Tone);
        container->unlock();
        page = std::make_unique<zqtest::TestPage>(PS::Tone);
        dial = new EditorPartsDial2(page.get());
        slider = new EditorPartsSlider(page.get());
        slider->setOrientation(Qt::Horizontal);
        dial->setGeometry(0, 0, 60, 60);
        slider->setGeometry(80, 10, 200, 40);
        page->setupParts(dial, kyv::PsId::Tone::Level, {}, 0);
        page->setupParts(slider, kyv::PsId::Tone::DspRevSend, {}, 0);
        page->setPsData(container.get());
        dial->setMoveRange(127);  // one value per pixel
        dial->setValue(60);
        slider->setValue(60);
        page->resize(300, 60);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->activateWindow();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        keyboard->setLatency(0);
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            windowSystemMouse<DeliverNow>(page->windowHandle(), QPoint(299, 59), Qt::NoButton, Qt::LeftButton,
                                          QEvent::MouseButtonRelease);
        page.reset();
        EditorKeyboardTest::TearDown();
    }
    int steps() const { return page->getCurrentUndoBuffer()->count(); }
    // Where a press takes hold of the part, in the page.
    QPoint grip(QAbstractSlider *part) const
    {
        if (part == slider) {
            QStyleOptionSlider option;
            option.initFrom(slider);
            option.orientation = slider->orientation();
            option.minimum = slider->minimum();
            option.maximum = slider->maximum();
            option.sliderPosition = slider->sliderPosition();
            option.sliderValue = slider->value();
            option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
            const QRect handle =
                slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
            return slider->mapTo(page.get(), handle.center());
        }
        return part->geometry().center();
    }
    // A drag that raises the part's value: up for the dial, right for the fader.
    static QPoint raised(QAbstractSlider *part, QPoint from)
    {
        return from + (qobject_cast<QSlider *>(part) ? QPoint(30, 0) : QPoint(0, -10));
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<zqtest::TestPage> page;
    EditorPartsDial2 *dial = nullptr;
    EditorPartsSlider *slider = nullptr;
};

TEST_F(WaitReleaseEditorTest, APartReleasedDuringAWaitIsNotLeftDownAndRecordsItsNextEdits)
{
    for (QAbstractSlider *part : {static_cast<QAbstractSlider *>(dial), static_cast<QAbstractSlider *>(slider)}) {
        SCOPED_TRACE(part->metaObject()->className());
        QWindow *window = page->windowHandle();
        const QPoint at = grip(part);
        windowSystemMouse<DeliverNow>(window, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        ASSERT_TRUE(part->isSliderDown());
        const int value = part->value();
        {
            // A read that waits behind the waiting window; the user lets go 30 ms into it.
            kyv::vyro::gui::WaitingNotifierWindow wait;
            wait.display();
            keyboard->setLatency(150);
            std::thread user([window, at] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                windowSystemMouse<DeliverLater>(window, at, Qt::NoButton, Qt::LeftButton,
                                                QEvent::MouseButtonRelease);
            });
            bool ok = false;
            KeyboardCommunicatorTed::instance()->receiveParameter(&ok, PS::System, 24);
            user.join();
            EXPECT_TRUE(ok);
            keyboard->setLatency(0);
        }
        QTest::qWait(50);
        EXPECT_FALSE(part->isSliderDown()) << "the part is still held";
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        EXPECT_EQ(part->value(), value);

        // A wheel turn is one step; a later drag is one more.
        const int before = steps();
        zqtest::sendWheel(part, 120);
        EXPECT_EQ(steps(), before + 1) << "the wheel's edit was held back";
        const QPoint from = grip(part);
        windowSystemMouse<DeliverNow>(window, from, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        windowSystemMouse<DeliverNow>(window, raised(part, from), Qt::LeftButton, Qt::NoButton,
                                      QEvent::MouseMove);
        windowSystemMouse<DeliverNow>(window, raised(part, from), Qt::NoButton, Qt::LeftButton,
                                      QEvent::MouseButtonRelease);
        EXPECT_GT(part->value(), value + 1) << "the drag moved nothing";
        EXPECT_EQ(steps(), before + 2) << "the drag is not one step";
        EXPECT_FALSE(part->isSliderDown());
    }
}

}  // namespace
