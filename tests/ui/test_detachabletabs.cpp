/*
 * Tests DetachableTabWidget, whose pages can move into separate DetachableWindows while their tab
 * stays in the bar and a "Detached." label fills the page. detachTab moves a page's contents into
 * a window, closing that window moves them back, and isDetached, detachedWindow and getWidget
 * follow a page as tabs are inserted or removed before it. Each widget joins the static s_allList.
 * saveAllDetachedTabs and restoreAllDetachedTabs walk that list and write or read a detached flag
 * and a geometry for each tab, keyed by the ID property and the tab text. The fixture keeps these
 * settings in an INI file inside a temporary folder.
 */
#include "base/detachabletabsettings.h"
#include "ui/detachabletabwidget.h"
#include "ui/detachablewindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using kyv::vyro::gui::DetachableTabWidget;
using kyv::vyro::gui::DetachableWindow;

namespace {

// A tab widget with two pages, each holding a line edit in its own layout.
class DetachableTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_tabs = std::make_unique<DetachableTabWidget>();
        // The ID property is the first half of each tab's settings key, so the Tone tab saves as
        // ParameterEdit-Tone.
        m_tabs->setProperty("ID", QStringLiteral("ParameterEdit"));
        // Each line edit is named after its page, so tests can find it again after it has moved
        // into a window.
        for (const QString &name : {QStringLiteral("Tone"), QStringLiteral("DSP")}) {
            auto *page = new QWidget;
            auto *layout = new QVBoxLayout(page);
            auto *edit = new QLineEdit(name, page);
            edit->setObjectName(name);
            layout->addWidget(edit);
            m_tabs->addTab(page, name);
        }
    }
    // Destroying the widget here also removes it from the static s_allList before the next test.
    void TearDown() override { m_tabs.reset(); }

    std::unique_ptr<QSettings> settings() const
    {
        // Opens a new QSettings on the same file at each call; QSettings writes its changes when
        // destroyed, so tests end a writer's block before opening a reader.
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("tabs.ini")), QSettings::IniFormat);
    }
    // Records the tab `id` as detached with `geometry`, as an earlier run left it.
    void storeDetached(const QString &id, const QRect &geometry) const
    {
        auto s = settings();
        // Writes one record as an earlier run would have, for the restore tests to read.
        kyv::vyro::etc::DetachableTabSettings record;
        record.id = id;
        record.detached = true;
        record.geometry = geometry;
        record.save(s.get());
    }
    static QLabel *placeholder(QWidget *page)
    {
        // The page holds this label only while it is detached, so null means attached.
        for (QLabel *label : page->findChildren<QLabel *>())
            if (label->text() == QLatin1String("Detached."))
                return label;
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DetachableTabWidget> m_tabs;
};

TEST_F(DetachableTabTest, DetachMovesTheWidgetsAndClosingBringsThemBack)
{
    QWidget *page = m_tabs->widget(0);
    auto *edit = page->findChild<QLineEdit *>(QStringLiteral("Tone"));
    m_tabs->setDetachedWindowTitle(page, QStringLiteral("Tone Editor"));

    // True shows the window at once; the false form used below detaches the page hidden.
    m_tabs->detachTab(0, true);
    DetachableWindow *window = m_tabs->detachedWindow(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_tabs->getWidget(0), window);
    EXPECT_EQ(m_tabs->getWidget(1), m_tabs->widget(1));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tone Editor"));
    EXPECT_EQ(edit->window(), window) << "the page's widgets live in the window";
    EXPECT_NE(placeholder(page), nullptr);
    EXPECT_EQ(m_tabs->count(), 2) << "the tab stays in the bar";

    m_tabs->detachTab(0, true);
    EXPECT_EQ(m_tabs->detachedWindow(0), window) << "detaching a detached tab does nothing";

    // Closing the window reattaches the tab; the title set earlier is kept for the next detach.
    window->close();
    EXPECT_FALSE(m_tabs->isDetached(0));
    EXPECT_EQ(m_tabs->getWidget(0), page);
    EXPECT_EQ(edit->parentWidget(), page);
    EXPECT_EQ(placeholder(page), nullptr) << "the \"Detached.\" label is gone";
    // The edit returns to its old place in the page's layout.
    EXPECT_EQ(page->layout()->indexOf(edit), 0);

    m_tabs->detachTab(0, false);
    ASSERT_TRUE(m_tabs->isDetached(0));
    EXPECT_NE(m_tabs->detachedWindow(0), nullptr);
    EXPECT_FALSE(m_tabs->detachedWindow(0)->isVisible());
    EXPECT_EQ(m_tabs->detachedWindow(0)->windowTitle(), QStringLiteral("Tone Editor"));
}

TEST_F(DetachableTabTest, ATabInsertedOrRemovedBeforeADetachedOneLeavesItsWindowWithItsPage)
{
    QWidget *dsp = m_tabs->widget(1);
    auto *edit = dsp->findChild<QLineEdit *>(QStringLiteral("DSP"));
    m_tabs->detachTab(1, true);
    DetachableWindow *window = m_tabs->detachedWindow(1);
    ASSERT_NE(window, nullptr);

    auto *inserted = new QWidget;
    // Inserting at 1 pushes the detached DSP page to index 2; its window moves with it, and the
    // new tab starts attached.
    m_tabs->insertTab(1, inserted, QStringLiteral("Zone MIDI"));
    EXPECT_FALSE(m_tabs->isDetached(1));
    EXPECT_EQ(m_tabs->detachedWindow(2), window);
    EXPECT_EQ(m_tabs->getWidget(1), inserted);

    window->close();
    EXPECT_FALSE(m_tabs->isDetached(2));
    EXPECT_EQ(edit->parentWidget(), dsp) << "the layout went back to its own page";
    EXPECT_EQ(placeholder(dsp), nullptr);
    // The restored layout did not land on the page that now sits at index 1.
    EXPECT_EQ(inserted->layout(), nullptr);

    m_tabs->detachTab(2, false);
    // Removing tab 1 shifts DSP back to index 1; the removed page is not deleted, so the test
    // deletes it.
    m_tabs->removeTab(1);
    EXPECT_TRUE(m_tabs->isDetached(1));
    EXPECT_EQ(m_tabs->getWidget(1), m_tabs->detachedWindow(1));
    delete inserted;
}

TEST_F(DetachableTabTest, WithoutTitleTheWindowTakesTheTabTextAndResizeFollowsTheProperty)
{
    QWidget *page = m_tabs->widget(1);
    page->resize(321, 234);
    // With this property set, the window takes the page's size when it detaches, 321x234 here.
    page->setProperty("RESIZE_AT_DETACH", true);
    m_tabs->detachTab(1, false);
    EXPECT_EQ(m_tabs->detachedWindow(1)->windowTitle(), QStringLiteral("DSP"));
    EXPECT_EQ(m_tabs->detachedWindow(1)->size(), QSize(321, 234));

    // An index past the last tab is ignored.
    m_tabs->detachTab(7, true);  // no such tab
    EXPECT_FALSE(m_tabs->isDetached(7));
}

TEST_F(DetachableTabTest, MenuDisablesDetachForADetachedTab)
{
    const struct {
        int tab;
        bool enabled;
    } cases[] = {{0, true}, {1, false}, {-1, true}};
    m_tabs->detachTab(1, false);
    for (const auto &c : cases) {
        std::unique_ptr<QMenu> menu = m_tabs->createPopupMenu(c.tab);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Detach"));
        EXPECT_EQ(menu->actions().first()->isEnabled(), c.enabled) << c.tab;
    }
}

TEST_F(DetachableTabTest, VisiblesSwitchOnlyDetachedWindows)
{
    m_tabs->detachTab(0, false);
    // Shows or hides every detached window in one call.
    m_tabs->setDetachedWindowVisibles(true);
    EXPECT_TRUE(m_tabs->detachedWindow(0)->isVisible());
    m_tabs->setDetachedWindowVisibles(false);
    EXPECT_FALSE(m_tabs->detachedWindow(0)->isVisible());
    EXPECT_TRUE(m_tabs->isDetached(0)) << "a hidden detached window stays detached";
}

TEST_F(DetachableTabTest, SettingsKeysAndRecords)
{
    EXPECT_EQ(m_tabs->settingsKey(0), QStringLiteral("ParameterEdit-Tone"));
    DetachableTabWidget anonymous;
    anonymous.addTab(new QWidget, QStringLiteral("Page"));
    EXPECT_EQ(anonymous.settingsKey(0), QStringLiteral("-Page")) << "no ID property";

    const QRect geometry(40, 50, 300, 200);
    m_tabs->detachTab(0, true);
    // Sets the window's geometry, since getWidget returns the window while the tab is detached.
    m_tabs->getWidget(0)->setGeometry(geometry);
    m_tabs->getWidget(0)->show();
    {
        auto s = settings();
        // Being static, the save walks s_allList, so the anonymous widget is written too; the
        // block ends so the file is written before it is read.
        DetachableTabWidget::saveAllDetachedTabs(s.get());
    }
    auto s = settings();
    s->beginGroup(QStringLiteral("DetachableTab"));
    EXPECT_TRUE(s->value(QStringLiteral("ParameterEdit-Tone-Detached")).toBool());
    EXPECT_EQ(s->value(QStringLiteral("ParameterEdit-Tone-Geometry")).toRect(), geometry);
    // The default of true makes a missing key fail the check instead of passing as false.
    EXPECT_FALSE(s->value(QStringLiteral("ParameterEdit-DSP-Detached"), true).toBool())
        << "tabs that are not detached are saved as not detached";
    EXPECT_TRUE(s->contains(QStringLiteral("-Page-Detached")));
}

TEST_F(DetachableTabTest, MaximisedWindowWritesOnlyTheFlag)
{
    const QRect stored(10, 20, 400, 300);
    {
        auto s = settings();
        kyv::vyro::etc::DetachableTabSettings record;
        // A record with a geometry and no detached flag, standing for the window's last normal
        // size.
        record.id = QStringLiteral("ParameterEdit-Tone");
        record.geometry = stored;
        record.save(s.get());
    }
    m_tabs->detachTab(0, true);
    // A maximised window writes no geometry, so the stored normal geometry must survive the save.
    m_tabs->getWidget(0)->showMaximized();
    ASSERT_TRUE(m_tabs->getWidget(0)->isMaximized());
    {
        auto s = settings();
        DetachableTabWidget::saveAllDetachedTabs(s.get());
    }
    auto s = settings();
    s->beginGroup(QStringLiteral("DetachableTab"));
    EXPECT_TRUE(s->value(QStringLiteral("ParameterEdit-Tone-Detached")).toBool());
    EXPECT_EQ(s->value(QStringLiteral("ParameterEdit-Tone-Geometry")).toRect(), stored);
}

TEST_F(DetachableTabTest, RestoreDetachesHiddenWithStoredGeometry)
{
    const QRect stored(60, 70, 350, 250);
    storeDetached(QStringLiteral("ParameterEdit-DSP"), stored);
    auto s = settings();
    // Restore walks every widget in s_allList; only DSP has a detached record, and its window is
    // made hidden.
    DetachableTabWidget::restoreAllDetachedTabs(s.get());
    EXPECT_FALSE(m_tabs->isDetached(0));
    ASSERT_TRUE(m_tabs->isDetached(1));
    QWidget *window = m_tabs->getWidget(1);
    EXPECT_FALSE(window->isVisible()) << "hidden until its page is shown";
    m_tabs->setDetachedWindowVisibles(true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), stored);
}

// A page built when first shown makes its tab widget after the start-up restore: the
// widget restores its own tabs then, its windows shown with it, once.
TEST_F(DetachableTabTest, ATabWidgetMadeAfterTheRestoreRestoresItsTabsWhenFirstShown)
{
    const QRect stored(80, 90, 300, 200);
    storeDetached(QStringLiteral("LatePage-Two"), stored);
    auto s = settings();
    // This restore runs before the late widget exists, so that widget must pick up its record by
    // itself later.
    DetachableTabWidget::restoreAllDetachedTabs(s.get());

    QWidget host;
    auto *late = new DetachableTabWidget(&host);
    late->setProperty("ID", QStringLiteral("LatePage"));
    for (const QString &name : {QStringLiteral("One"), QStringLiteral("Two")}) {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLineEdit(name, page));
        late->addTab(page, name);
    }
    EXPECT_FALSE(late->isDetached(1)) << "not before it is shown";
    // Showing the host is the widget's first show, which restores its tabs and shows their windows
    // with it.
    host.show();
    EXPECT_FALSE(late->isDetached(0));
    ASSERT_TRUE(late->isDetached(1));
    QWidget *window = late->getWidget(1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), stored);

    // Brought back by the musician, it stays in its tab when shown again.
    window->close();
    ASSERT_FALSE(late->isDetached(1));
    // A second show must not restore again, so the closed window stays closed.
    host.hide();
    host.show();
    EXPECT_FALSE(late->isDetached(1));
}

TEST_F(DetachableTabTest, DestroyedTabWidgetLeavesTheList)
{
    // s_allList holds every living widget, so the test counts from its size now.
    const qsizetype before = DetachableTabWidget::s_allList.size();
    ASSERT_TRUE(DetachableTabWidget::s_allList.contains(m_tabs.get()));
    auto extra = std::make_unique<DetachableTabWidget>();
    extra->addTab(new QWidget, QStringLiteral("Extra"));
    extra->detachTab(0, true);
    EXPECT_EQ(DetachableTabWidget::s_allList.size(), before + 1);
    EXPECT_EQ(DetachableTabWidget::s_allList.last(), extra.get()) << "construction order";
    extra.reset();
    EXPECT_EQ(DetachableTabWidget::s_allList.size(), before);
    for (DetachableTabWidget *tabs : DetachableTabWidget::s_allList)
        EXPECT_NE(tabs, nullptr);

    // Saving at exit walks only living widgets.
    auto s = settings();
    // Saving after extra has gone writes nothing for its tab.
    DetachableTabWidget::saveAllDetachedTabs(s.get());
    s->beginGroup(QStringLiteral("DetachableTab"));
    EXPECT_FALSE(s->contains(QStringLiteral("-Extra-Detached")));
}

}  // namespace
