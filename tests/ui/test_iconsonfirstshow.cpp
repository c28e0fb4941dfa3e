// Buttons that name their icon in "iconOnFirstShow" get it when they are first shown,
// wherever they are by then, each file decoded once for every page.
#include "ui/iconsonfirstshow.h"

#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using kyv::vyro::gui::setIconsOnFirstShow;
using kyv::vyro::gui::setIconsWhenFirstShown;

namespace {

class IconsOnFirstShowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("lamp.png"));
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(m_path));
    }
    // A page with a button naming the icon and one with an icon of its own.
    std::unique_ptr<QWidget> makePage(QToolButton **named, QToolButton **plain = nullptr) const
    {
        auto page = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(page.get());
        auto *button = new QToolButton(page.get());
        button->setProperty("iconOnFirstShow", m_path);
        layout->addWidget(button);
        auto *own = new QToolButton(page.get());
        layout->addWidget(own);
        *named = button;
        if (plain)
            *plain = own;
        return page;
    }

    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace

TEST_F(IconsOnFirstShowTest, ButtonsOfAHiddenPageGetTheirIconWhenShownDecodedOnce)
{
    QToolButton *first = nullptr;
    QToolButton *plain = nullptr;
    std::unique_ptr<QWidget> page = makePage(&first, &plain);
    setIconsWhenFirstShown(page.get());
    EXPECT_TRUE(first->icon().isNull()) << "nothing is decoded before the page shows";
    page->show();
    ASSERT_FALSE(first->icon().isNull());
    EXPECT_TRUE(plain->icon().isNull());

    // A second page of the same form shares the decoded icon; a visible one gets it now.
    QToolButton *second = nullptr;
    std::unique_ptr<QWidget> other = makePage(&second);
    other->show();
    setIconsWhenFirstShown(other.get());
    EXPECT_EQ(second->icon().cacheKey(), first->icon().cacheKey());

    QToolButton *third = nullptr;
    std::unique_ptr<QWidget> now = makePage(&third);
    setIconsOnFirstShow(now.get());
    EXPECT_EQ(third->icon().cacheKey(), first->icon().cacheKey());
}

// A detached tab takes its buttons into a window of its own: they get their icon there.
TEST_F(IconsOnFirstShowTest, AButtonMovedIntoAnotherWindowGetsItsIconThere)
{
    QToolButton *button = nullptr;
    std::unique_ptr<QWidget> page = makePage(&button);
    setIconsWhenFirstShown(page.get());
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    window.show();
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->icon().isNull());
}
