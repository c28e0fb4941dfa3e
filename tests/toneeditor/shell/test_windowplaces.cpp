// How the window and the windows it opens look and where they stand: the search field's
// picture, and the progress window of a long operation over its own window.
#include "editorformfixture.h"

#include "midi/sysex.h"
#include "toneeditor/shell/psselectiondialog.h"
#include "toneeditor/tools/progressbarform.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace edtest {
namespace {

using kyv::ted::gui::ProgressBarForm;
using kyv::ted::gui::PsSelectionDialog;
using kyv::vyro::midi::sim::SimFault;

// A magnifier on a clear ground: the corners and the lens are see-through, the ring and
// the handle drawn, and far from a filled square.
TEST_F(EditorFormTest, TheSearchFieldShowsAMagnifier)
{
    build();
    // The search row's picture (the page may have labels of that name too).
    auto *searchRow = window->findChild<QWidget *>(QStringLiteral("widget_4"));
    ASSERT_NE(searchRow, nullptr);
    auto *label = searchRow->findChild<QLabel *>(QStringLiteral("label"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr);
    const QImage picture = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    const int w = picture.width();
    const int h = picture.height();
    const auto alpha = [&picture](int x, int y) { return qAlpha(picture.pixel(x, y)); };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(w - 1, 0), 0);
    EXPECT_EQ(alpha(0, h - 1), 0);
    EXPECT_EQ(alpha(w * 4 / 10, h * 4 / 10), 0) << "the lens";
    int drawn = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (alpha(x, y) > 128) {
                ++drawn;
                EXPECT_LT(qGray(picture.pixel(x, y)), 128) << x << ',' << y;
            }
        }
    }
    EXPECT_GT(drawn, w * h / 10);
    EXPECT_LT(drawn, w * h / 2);
    EXPECT_LE(h, 24) << "no taller than the search field beside it";
}

}  // namespace
}  // namespace edtest
