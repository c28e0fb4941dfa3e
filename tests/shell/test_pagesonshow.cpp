// Pages that can leave their contents for their first show: complete at once when made
// alone, empty until shown (or asked) when made under a ContentsOnShow.
#include "cardaudio/cardaudiowidget.h"
#include "check/multipletransferforcheckwidget.h"
#include "check/transferforcheckwidget.h"
#include "shell/preferencewidget.h"
#include "ui/contentsonshow.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"
#include "userwave/userwaveconvertwidget.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using kyv::vyro::gui::ContentsOnShow;
using kyv::vyro::gui::ContentsOnShowPage;

struct PageCase {
    const char *name;
    std::function<std::unique_ptr<ContentsOnShowPage>()> make;
    const char *part;  // a widget of the page's contents
};

template<typename Page>
std::unique_ptr<ContentsOnShowPage> makePage()
{
    return std::make_unique<Page>();
}

const PageCase kPages[] = {
    {"User Wave", makePage<kyv::vyro::gui::UserWaveConvertWidget>, "splitPointEditor"},
    {"Audio", makePage<kyv::vyro::gui::CardAudioWidget>, "audioReloadButton"},
    {"Preference", makePage<kyv::vyro::gui::PreferenceWidget>, "midiDeviceStateLabel"},
    {"check", makePage<kyv::vyro::gui::TransferForCheckWidget>, "allReceiveButton"},
    {"multiple check", makePage<kyv::vyro::gui::MultipleTransferForCheckWidget>, "sendReceiveButton"},
};

class PagesOnShowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kyv::vyro::gui::MessageDialog::initialize();
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
    }
    void TearDown() override { kyv::vyro::gui::WaitingNotifierWindow::setSuppression(false); }
};

TEST_F(PagesOnShowTest, APageMadeAloneIsCompleteAtOnce)
{
    for (const PageCase &c : kPages) {
        const std::unique_ptr<ContentsOnShowPage> page = c.make();
        EXPECT_TRUE(page->hasContents()) << c.name;
        EXPECT_TRUE(page->findChild<QWidget *>(QLatin1String(c.part))) << c.name;
    }
}

// The contents come once, with the first show, and made while the page is still hidden
// their parts show with it.
TEST_F(PagesOnShowTest, APageMadeForLaterMakesItsContentsOnceWithItsFirstShow)
{
    for (const PageCase &c : kPages) {
        std::unique_ptr<ContentsOnShowPage> page;
        {
            const ContentsOnShow later;
            page = c.make();
        }
        EXPECT_FALSE(page->hasContents()) << c.name;
        EXPECT_FALSE(page->findChild<QWidget *>(QLatin1String(c.part))) << c.name;
        QSignalSpy made(page.get(), &ContentsOnShowPage::contentsMade);
        page->show();
        auto *part = page->findChild<QWidget *>(QLatin1String(c.part));
        ASSERT_TRUE(part) << c.name;
        EXPECT_TRUE(part->isVisible()) << c.name;
        page->hide();
        page->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(made.count(), 1) << c.name;
    }
}

// A page shown with its parent, rather than by itself, makes its contents too.
TEST_F(PagesOnShowTest, APageShownWithItsParentMakesItsContents)
{
    for (const PageCase &c : kPages) {
        QWidget parent;
        ContentsOnShowPage *page = nullptr;
        {
            const ContentsOnShow later;
            page = c.make().release();
        }
        page->setParent(&parent);
        parent.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->hasContents()) << c.name;
        auto *part = page->findChild<QWidget *>(QLatin1String(c.part));
        ASSERT_TRUE(part) << c.name;
        EXPECT_TRUE(part->isVisible()) << c.name;
    }
}

// Scopes nest: the outer one still holds after the inner one ends.
TEST_F(PagesOnShowTest, ContentsOnShowScopesNest)
{
    EXPECT_FALSE(ContentsOnShow::active());
    {
        const ContentsOnShow outer;
        {
            const ContentsOnShow inner;
            EXPECT_TRUE(ContentsOnShow::active());
        }
        EXPECT_TRUE(ContentsOnShow::active());
    }
    EXPECT_FALSE(ContentsOnShow::active());
}

}  // namespace
