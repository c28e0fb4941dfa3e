// A list file that cannot be read: the box shows the one item "/ERROR", the page stays
// usable and no empty value is ever stored from the box.
#include "pagetesthelpers.h"

#include "editor/lookupcombobox.h"
#include "editor/simplefader.h"
#include "toneeditor/pages/layertoneeditorwidget.h"
#include "toneeditor/pages/melodyeditorwidget.h"
#include "toneeditor/pages/pianoeditorwidget.h"

#include <gtest/gtest.h>

namespace {

template<class Page> class UnreadableListTest : public pagetest::PageTest<Page>
{
};

using Pages = ::testing::Types<kyv::ted::gui::MelodyEditorWidget, kyv::ted::gui::PianoEditorWidget,
                               kyv::ted::gui::LayerToneEditorWidget>;
TYPED_TEST_SUITE(UnreadableListTest, Pages);

// The test settings name no preset list of splits, so every split list is unreadable.
TYPED_TEST(UnreadableListTest, SplitBoxShowsErrorAndStoresNoEmptyValue)
{
    this->build();
    this->page->reload();
    auto *box =
        this->page->template findChild<kyv::ted::gui::LookupComboBox *>(QStringLiteral("splitNumber"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("/ERROR"));

    box->setCurrentIndex(-1);
    box->setCurrentIndex(0);
    for (auto it = this->container->data().cbegin(); it != this->container->data().cend(); ++it)
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();

    // The rest of the page still stores.
    const QMap<QString, QString> before = this->container->data();
    auto *fader = this->page->template findChild<QWidget *>(QStringLiteral("lfoVibRate"));
    ASSERT_NE(fader, nullptr);
    if (auto *simple = qobject_cast<kyv::ted::gui::SimpleFader *>(fader))
        simple->setValue(3);
    else
        static_cast<QAbstractSlider *>(fader)->setValue(3);
    EXPECT_NE(this->container->data(), before);
}

}  // namespace
