// Entering the mode builds its first tab, whose editors ask the keyboard for values as
// they are made: those requests wait as the ones behind the waiting window do, so the
// windows stay alive while the tab is built.
#include "../editor/latebuildcheck.h"
#include "parameditortesthelpers.h"

#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/patcheditorwidgetforpublish.h"

#include <QEvent>
#include <QTabWidget>

#include <atomic>
#include <memory>
#include <thread>

using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;

namespace {

// A paint request the GUI thread handled, and whether the Performance tab stood built
// by then.
class ParamEditEntryPaintWitness : public QObject
{
public:
    explicit ParamEditEntryPaintWitness(const ParameterEditorRootWidget &root) : m_root(root) {}
    std::atomic<bool> painted{false};
    bool builtAtPaint = false;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::event(event);
        builtAtPaint = m_root.patchEditorWidget() != nullptr;
        painted = true;
        return true;
    }

private:
    const ParameterEditorRootWidget &m_root;
};

class ParamEditEntryWaitTest : public zqtest::ParamEditTabTest
{
};

TEST_F(ParamEditEntryWaitTest, TheFirstTabsKeyboardRequestsKeepTheWindowsAlive)
{
    // As in the running program: the waiting windows are not suppressed after the start.
    kyv::vyro::gui::WaitingNotifierWindow::setSuppression(false);
    zqtest::freshProcessLists();
    auto root = std::make_unique<ParameterEditorRootWidget>();
    root->initialize();
    root->resize(1400, 1000);
    ParamEditEntryPaintWitness witness(*root);
    keyboard->setLatency(20);
    clearSent();
    // Made on this thread, so that only its posting crosses to the other one.
    auto paint = std::make_unique<QEvent>(QEvent::UpdateRequest);
    std::thread watcher([&] {
        if (keyboard->waitForTranscript([](const QList<Entry> &t) { return !t.isEmpty(); }, 60000))
            QCoreApplication::postEvent(&witness, paint.release());
    });
    root->show();
    watcher.join();
    keyboard->setLatency(0);
    QCoreApplication::processEvents();

    ASSERT_TRUE(root->patchEditorWidget());
    ASSERT_TRUE(witness.painted) << "the tab's build asked the keyboard nothing";
    EXPECT_FALSE(witness.builtAtPaint) << "the window system waited for the whole build";
    EXPECT_EQ(kyv::vyro::gui::WaitingNotifierWindow::count(), 0);
}

}  // namespace
