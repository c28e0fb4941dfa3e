/*
 * Tests the category selectors and the trash label. The plain selector lists the current model's
 * categories minus the mask, and its currentCategoryChanged announcements are counted across
 * reloads, index changes, explicit emits and hold/release batching. The package selector lists
 * nothing until m_package names a known model. The trash label is checked with a RemoteTreeView
 * subclass that counts sendToTrash calls, to see which payloads the trash takes.
 */
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "files/mimedata.h"
#include "files/packagefile.h"
#include "transfer/datacategorycombobox.h"
#include "transfer/datacategorycomboboxforpackage.h"
#include "transfer/remotetreeview.h"
#include "transfer/trashlabel.h"
#include "transfertesthelpers.h"

#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

using namespace kyv::vyro;
using gui::DataCategoryComboBox;
using zqtest::DragStep;
using zqtest::sendDrag;

namespace {

// Collects the item texts in index order, so comparisons check both content and order.
QStringList itemTexts(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

TEST(DataCategorySelector, ListsTheModelsCategoriesLessTheMask)
{
    DataCategoryComboBox box;
    // Masking "ALL" keeps the all-categories entry out of the list.
    box.setCategoryMask({QStringLiteral("ALL")});
    // Connected by signature string, as the main window does.
    QSignalSpy announced(&box, SIGNAL(currentCategoryChanged(kyv::vyro::data::const_DataCategory*)));
    ASSERT_TRUE(announced.isValid());
    // A reload with no argument lists the current model's categories and announces the entry at
    // index 0.
    box.reload();
    EXPECT_EQ(itemTexts(box), (QStringList{"Performance", "Solo Synth", "PCM Melody", "User Wave", "PCM Drum", "DSP",
                                           "Step Sequence", "Step Sequence Chain", "Phrase", "Arpeggio", "Setting"}));
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.takeFirst().at(0).value<data::const_DataCategory *>(), box.itemData(0).value<data::const_DataCategory *>());

    // Index 9 is "Arpeggio" in the list above.
    box.setCurrentIndex(9);
    ASSERT_EQ(announced.count(), 1) << "a choice is announced once";
    EXPECT_EQ(announced.takeFirst().at(0).value<data::const_DataCategory *>(), data::arpeggioDataCategory());

    box.reload();
    ASSERT_EQ(announced.count(), 1) << "a reload re-announces the kept category once";
    EXPECT_EQ(announced.takeFirst().at(0).value<data::const_DataCategory *>(), data::arpeggioDataCategory());
    // The reload keeps the chosen category at the same index.
    EXPECT_EQ(box.currentIndex(), 9);

    // An explicit emit announces the current category again, once.
    box.emitCurrentCategoryChangedSignal();
    EXPECT_EQ(announced.count(), 1);
}

TEST(DataCategorySelector, AMaskedOrEmptyListAnnouncesNothing)
{
    DataCategoryComboBox box;
    box.setCategoryMask({QStringLiteral("ALL")});
    QSignalSpy announced(&box, &DataCategoryComboBox::currentCategoryChanged);
    // A list holding only the masked category gives an empty box.
    box.reload(data::DataCategoryList{data::allDataCategory()});
    EXPECT_EQ(box.count(), 0);
    box.reload(data::DataCategoryList{});
    // Neither the empty reload nor the emit on an empty box announces anything.
    box.emitCurrentCategoryChangedSignal();
    EXPECT_EQ(announced.count(), 0);
}

// Held announcements are sent once, on release, for the entry then current; none is
// sent when nothing was announced meanwhile or the box was emptied.
TEST(DataCategorySelector, HeldAnnouncementsAreSentOnceOnRelease)
{
    DataCategoryComboBox box;
    box.setCategoryMask({QStringLiteral("ALL")});
    QSignalSpy announced(&box, &DataCategoryComboBox::currentCategoryChanged);

    // While held, two reloads, an index change and an explicit emit send nothing.
    box.holdAnnouncements();
    box.reload();
    box.setCurrentIndex(9);
    box.reload();
    box.emitCurrentCategoryChangedSignal();
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(box.currentCategory(), data::arpeggioDataCategory()) << "the choice is kept while held";
    box.releaseAnnouncements();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.takeFirst().at(0).value<data::const_DataCategory *>(), data::arpeggioDataCategory());

    box.holdAnnouncements();
    box.releaseAnnouncements();
    EXPECT_EQ(announced.count(), 0) << "nothing held, nothing sent";

    // An announcement held and then followed by emptying the box is dropped on release.
    box.holdAnnouncements();
    box.emitCurrentCategoryChangedSignal();
    box.reload(data::DataCategoryList{});
    box.releaseAnnouncements();
    EXPECT_EQ(announced.count(), 0) << "an emptied box announces nothing";

    box.reload();
    EXPECT_EQ(announced.count(), 1) << "after a release, announcements go out at once again";
}

TEST(DataCategorySelector, PackageSelectorFollowsThePackagesModel)
{
    gui::DataCategoryComboBoxForPackage box;
    box.setCategoryMask({QStringLiteral("ALL")});
    box.reload();
    EXPECT_EQ(box.count(), 0) << "no package yet";
    // An unknown model gives no categories.
    file::PackageFile unknown = file::PackageFile::createInitialData({}, QStringLiteral("XY-99"));
    box.m_package = &unknown;
    box.reload();
    EXPECT_EQ(box.count(), 0);
    // The model name padded with spaces still matches, giving the same 11 categories as the plain
    // selector.
    file::PackageFile ours = file::PackageFile::createInitialData({}, QStringLiteral("ZQ-M4   "));
    box.m_package = &ours;
    box.reload();
    EXPECT_EQ(box.count(), 11);
}

// A keyboard-side list that records what the trash asks of it.
class TrashableList : public gui::RemoteTreeView
{
public:
    // The remaining overrides are empty so that only the trash request is observed.
    void dropEventProc(const QModelIndex &, const QMimeData *) override {}
    data::MimeData *createMimeData(const QList<QModelIndex> &) override { return new data::MimeData(this); }
    // Counts how many times the trash asks this list to delete.
    void sendToTrash() override { ++trashed; }
    void dropToSelfAreaEventProc(const QModelIndex &, const QMimeData *) override {}
    int trashed = 0;
};

TEST(TrashLabel, TakesDeletablePayloadsOnly)
{
    gui::TrashLabel trash;
    // Drops are enabled so that the label receives the simulated drag events.
    trash.setAcceptDrops(true);
    trash.show();
    TrashableList list;
    const QPoint at(5, 5);

    // A payload left deletable by default is taken: the label opens on enter and closes on leave.
    data::MimeData deletable(&list);
    EXPECT_TRUE(sendDrag(&trash, DragStep::Enter, at, &deletable));
    EXPECT_TRUE(trash.isOpen());
    sendDrag(&trash, DragStep::Leave, at, &deletable);
    EXPECT_FALSE(trash.isOpen());
    sendDrag(&trash, DragStep::Enter, at, &deletable);
    // The drop asks the payload's source list to trash exactly once, then closes the label.
    sendDrag(&trash, DragStep::Drop, at, &deletable);
    EXPECT_EQ(list.trashed, 1);
    EXPECT_FALSE(trash.isOpen());

    data::MimeData kept(&list);
    kept.m_deletable = false;  // the whole-keyboard picture
    EXPECT_FALSE(sendDrag(&trash, DragStep::Enter, at, &kept));
    EXPECT_FALSE(trash.isOpen());

    // A plain URL drag from outside is refused, and the trash count stays at 1.
    QMimeData external;
    external.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.ZPF"))});
    EXPECT_FALSE(sendDrag(&trash, DragStep::Enter, at, &external));
    EXPECT_EQ(list.trashed, 1);
}

}  // namespace
