// "Open Editor" on the bound lookup boxes of the stand-alone pages: offered in the part's
// own context menu where the page's request reaches a host, and then asking for the
// editor of the chosen set; not offered where nobody hears the request.
#include "pagetesthelpers.h"

#include "editor/pslookupcombobox.h"
#include "psdata/psdatacontainer.h"
#include "toneeditor/pages/insteditorwidget.h"
#include "toneeditor/pages/layertoneeditorwidget.h"
#include "toneeditor/pages/melodyeditorwidget.h"
#include "toneeditor/pages/spliteditorwidget.h"

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using kyv::ted::gui::EditorWidgetBase;
using kyv::ted::gui::PsLookupComboBox;
namespace PS = kyv::vyro::sysex::PS;

class OpenEditorTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
    }
    // The page as its window builds it.
    void build(std::unique_ptr<EditorWidgetBase> made)
    {
        page = std::move(made);
        auto *container = new kyv::ted::data::PsDataContainer(page->category(), page.get());
        page->setPsData(container);
        page->reloadListItems();
        page->initialize();
        page->makeAllUnits();
        container->unlock();
    }
    // Whether the box's part menu, about to be shown, shows "Open Editor".
    static bool offered(PsLookupComboBox *box)
    {
        QMenu *menu = box->contextMenu();
        QAction *action = pagetest::menuAction(box, QStringLiteral("Open Editor"));
        emit menu->aboutToShow();
        return action && action->isVisible();
    }

    std::unique_ptr<EditorWidgetBase> page;
};

TEST_F(OpenEditorTest, TheBoundBoxesOfferOpenEditorWhereAHostHearsIt)
{
    const struct {
        const char *what;
        std::function<std::unique_ptr<EditorWidgetBase>()> make;
        const char *box;
        int category;
    } cases[] = {
        {"instrument wave", [] { return std::make_unique<kyv::ted::gui::InstEditorWidget>(); }, "waveNumber",
         PS::WaveParam},
        {"wave split of a split", [] { return std::make_unique<kyv::ted::gui::SplitEditorWidget>(); },
         "waveNumber", PS::WaveParam},
        {"melody split", [] { return std::make_unique<kyv::ted::gui::MelodyEditorWidget>(); }, "splitNumber",
         PS::Split},
        {"layer-tone wave", [] { return std::make_unique<kyv::ted::gui::LayerToneEditorWidget>(); },
         "splitNumber", PS::Split},
    };
    for (const auto &c : cases) {
        build(c.make());
        auto *box = page->findChild<PsLookupComboBox *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr) << c.what;
        ASSERT_EQ(box->contextMenuPolicy(), Qt::CustomContextMenu) << c.what << ": the part's own menu shows";
        EXPECT_NE(pagetest::menuAction(box, QStringLiteral("Default")), nullptr) << c.what;

        // Nobody acts on the page's request: the entry would lead nowhere.
        EXPECT_FALSE(offered(box)) << c.what;

        // The window relays the page's request to its host.
        QSignalSpy host(page.get(), &EditorWidgetBase::otherEditorRequired);
        ASSERT_TRUE(offered(box)) << c.what;
        pagetest::menuAction(box, QStringLiteral("Open Editor"))->trigger();
        ASSERT_EQ(host.count(), 1) << c.what;
        EXPECT_EQ(host.at(0).at(0).toInt(), c.category) << c.what;
        EXPECT_EQ(host.at(0).at(1).toString(), box->currentText()) << c.what;
        const QList<QAction *> entries = box->contextMenu()->actions();
        EXPECT_EQ(std::count_if(entries.cbegin(), entries.cend(),
                                [](const QAction *a) { return a->text() == QStringLiteral("Open Editor"); }),
                  1)
            << c.what;
        page.reset();
    }
}

}  // namespace
