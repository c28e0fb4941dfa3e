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

TEST_F(EditorFormTest, TheProgressWindowOpensOverItsWindow)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    EditorFormBase::setSelectionRunner([](PsSelectionDialog *dialog) {
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
    EditorFormBase::setOutcomeBox([](QWidget *, const QString &, const QString &) {});
    build();
    const QRect area = window->screen()->availableGeometry();
    window->resize(500, 400);
    window->move(area.center() - QPoint(250, 200));
    window->show();
    window->setProgressDelay(0);
    SimFault slow;
    slow.kind = SimFault::Delay;
    slow.action = kyv::vyro::sysex::IPR;
    slow.delayMs = 3;
    slow.count = 100000;
    keyboard->injectFault(slow);
    QRect shownAt;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<ProgressBarForm *>(w);
            if (form && form->isVisible() && shownAt.isNull())
                shownAt = form->frameGeometry();
        }
    });
    poll.start();
    action("Receive All Parameters")->trigger();
    poll.stop();
    keyboard->clearFaults();
    EditorFormBase::setSelectionRunner({});
    EditorFormBase::setOutcomeBox({});
    ASSERT_FALSE(shownAt.isNull()) << "the progress window was shown";
    EXPECT_LE((shownAt.center() - window->frameGeometry().center()).manhattanLength(), 2)
        << shownAt.x() << ',' << shownAt.y() << " over " << window->frameGeometry().x() << ','
        << window->frameGeometry().y();
}

}  // namespace
}  // namespace edtest
