#include "base/mx851info.h"
#include "base/mx852info.h"
#include "ui/panellook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kyv::vyro::gui::applyPanelLook;
using kyv::vyro::gui::hasPanelLook;

namespace {

// A page with two panels as the editors have them: a titled one holding a label and a
// list box, and a disabled, checkable one. Each panel's minimum size is fixed as it is
// made, as the editors fix their units' sizes before they are shown.
QWidget *makePage(QWidget *holder)
{
    auto *page = new QWidget(holder);
    auto *layout = new QVBoxLayout(page);
    auto *panel = new QGroupBox(QStringLiteral("Envelope"), page);
    auto *row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("Attack"), panel));
    auto *list = new QComboBox(panel);
    list->addItems({QStringLiteral("Sin Wave"), QStringLiteral("Saw Wave")});
    row->addWidget(list);
    layout->addWidget(panel);
    auto *off = new QGroupBox(QStringLiteral("Filter"), page);
    off->setCheckable(true);
    off->setEnabled(false);
    (new QHBoxLayout(off))->addWidget(new QCheckBox(QStringLiteral("Key Follow"), off));
    layout->addWidget(off);
    for (QGroupBox *box : page->findChildren<QGroupBox *>())
        box->setMinimumSize(box->minimumSizeHint());
    return page;
}

// Shows `holder` at a fixed size and returns what it shows.
QImage shown(QWidget &holder)
{
    holder.resize(320, 200);
    holder.show();
    QApplication::processEvents();
    return holder.grab().toImage();
}

struct Sheet {
    const char *name;
    QString sheet;
    bool lent;  // false: the sheet sets the panels' font and is kept as a style sheet
};

QList<Sheet> sheets()
{
    return {
        {"red", kyv::vyro::data::mx852Info()->panelStyleSheet(QStringLiteral("QGroupBox")), true},
        {"amber, bold", kyv::vyro::data::mx851Info()->panelStyleSheet(QStringLiteral("QGroupBox")), false},
    };
}

// The look lent to the panels is the sheet's to the pixel, for panels made before and
// after the look is given, and the widgets in them are not put under a style sheet.
TEST(PanelLook, LooksAsTheStyleSheetWithoutStylingEveryWidget)
{
    for (const Sheet &c : sheets()) {
        SCOPED_TRACE(c.name);
        QWidget sheetHolder;
        sheetHolder.setStyleSheet(c.sheet);
        new QVBoxLayout(&sheetHolder);
        sheetHolder.layout()->addWidget(makePage(&sheetHolder));

        QWidget earlyHolder;  // the look given first, the page made in it afterwards
        applyPanelLook(&earlyHolder, c.sheet);
        new QVBoxLayout(&earlyHolder);
        earlyHolder.layout()->addWidget(makePage(&earlyHolder));

        QWidget lateHolder;  // the page made and measured first, given the look afterwards
        QWidget *late = makePage(&lateHolder);
        applyPanelLook(late, c.sheet);
        for (QGroupBox *box : late->findChildren<QGroupBox *>())
            box->setMinimumSize(box->minimumSizeHint());
        new QVBoxLayout(&lateHolder);
        lateHolder.layout()->addWidget(late);

        const QImage expected = shown(sheetHolder);
        EXPECT_EQ(shown(earlyHolder), expected);
        EXPECT_EQ(shown(lateHolder), expected);
        EXPECT_TRUE(hasPanelLook(earlyHolder.findChild<QLabel *>(), c.sheet));
        EXPECT_EQ(earlyHolder.findChild<QLabel *>()->style() == QApplication::style(), c.lent);
        EXPECT_EQ(earlyHolder.styleSheet().isEmpty(), c.lent);
    }
}

// A panel keeps the look when it moves out of the page (into a tab or a window of its
// own); a box made outside any page with the look stays plain.
TEST(PanelLook, APanelKeepsTheLookWhereItMoves)
{
    const QString sheet = sheets().first().sheet;
    QWidget sheetHolder;
    sheetHolder.setStyleSheet(sheet);
    auto *expectedBox = new QGroupBox(QStringLiteral("Envelope"), &sheetHolder);
    expectedBox->setGeometry(10, 10, 160, 80);

    QWidget page;
    applyPanelLook(&page, sheet);
    auto *box = new QGroupBox(QStringLiteral("Envelope"), &page);
    box->ensurePolished();
    QWidget elsewhere;
    box->setParent(&elsewhere);
    box->setGeometry(10, 10, 160, 80);
    box->show();
    EXPECT_FALSE(hasPanelLook(box, sheet));
    const QImage expected = shown(sheetHolder);
    EXPECT_EQ(shown(elsewhere), expected);

    QWidget plainHolder;
    auto *plain = new QGroupBox(QStringLiteral("Envelope"), &plainHolder);
    plain->setGeometry(10, 10, 160, 80);
    EXPECT_NE(shown(plainHolder), expected);
}

}  // namespace
