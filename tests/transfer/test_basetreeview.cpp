/*
 * Exercises BaseTreeView's drag, drop and selection handling through AreaList, a RemoteTreeView
 * that records the rows it receives drops on and builds its drag payload from its selected rows.
 * Each fixture test shows a target and a source list. It then feeds drag steps from sendDrag, or
 * mouse and wheel events, into the target's viewport, and checks whether the Move or Drop step was
 * accepted, which rows are highlighted and which drops were recorded. filesPayload stands for
 * files dragged in from another list: one path and one local URL per file. The remaining tests
 * cover the rubber band, column widths across a store and recall, and size text in the system
 * locale.
 */
#include "files/mimedata.h"
#include "transfer/remotetreeview.h"
#include "transfertesthelpers.h"

#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QUrl>

#include <gtest/gtest.h>

using kyv::vyro::data::MimeData;
using kyv::vyro::gui::BaseTreeView;
using kyv::vyro::gui::RemoteTreeView;
using zqtest::DragStep;
using zqtest::sendDrag;

namespace {

// An English desktop's locale for this test program, set before the application object
// reads it (sizes are written in the system locale).
const bool englishLocale = [] {
    // This runs during static initialisation, before main creates the application, so
    // QLocale::system() later reads the English locale; the bool itself is never read.
    qputenv("LC_ALL", "en_US.UTF-8");
    return true;
}();

// A keyboard-side list of areas: Area / Name / Size, the last row refusing drops.
class AreaList : public RemoteTreeView
{
public:
    // The cast relies on RemoteTreeView's own model being a QStandardItemModel. With the default
    // of 6 rows, rows 0 to 5 exist and ignoredRow 5 is the last one.
    explicit AreaList(int rows = 6)
    {
        auto *items = static_cast<QStandardItemModel *>(model());
        for (int row = 0; row < rows; ++row) {
            items->appendRow({new QStandardItem(QString::number(row + 1)), new QStandardItem(QStringLiteral("Name")),
                              new QStandardItem(QStringLiteral("12 byte"))});
        }
        setHeaderTitles({QStringLiteral("Area"), QStringLiteral("Data Name"), QStringLiteral("Size")});
        // This is called after the rows are appended. The tests below expect the Size column to
        // refuse drops and to start a rubber band instead of a drag.
        setUnselectableToNotDragDropInterfaceColumn(items);
        // As the forms make every list.
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragDropMode(QAbstractItemView::DragDrop);
        resize(400, 300);
    }

    // Records only the row, so tests can compare drops with plain row lists such as {2}.
    void dropEventProc(const QModelIndex &index, const QMimeData *) override { drops.append(index.row()); }
    // The payload lists each selected row once in m_areas. The first test hands it back to this
    // same list to check that a list refuses its own rows.
    MimeData *createMimeData(const QList<QModelIndex> &indexes) override
    {
        auto *payload = new MimeData(this);
        for (int row : getRowsFromIndices(indexes))
            payload->m_areas.append(row);
        return payload;
    }
    // Any row equal to ignoredRow counts as a drag-ignore row; a files drop whose fill range
    // covers it is refused as a whole.
    bool isDragIgnoreIndex(const QModelIndex &index) const override { return index.row() == ignoredRow; }
    void sendToTrash() override {}
    void dropToSelfAreaEventProc(const QModelIndex &, const QMimeData *) override { ++selfDrops; }

    // visualRect is in viewport coordinates, which is where sendDrag and sendMouse deliver their
    // events.
    QPoint cellCentre(int row, int column) const { return visualRect(model()->index(row, column)).center(); }
    // The tests compare this with lists like {1, 2, 3}, so each selected row is expected to appear
    // once, in ascending order.
    QList<int> selectedRows() const { return getRowsFromIndices(selectionModel()->selectedIndexes()); }

    QList<int> drops;
    int selfDrops = 0;
    int ignoredRow = 5;
};

// A payload as a computer file list would build it: one URL per file.
std::unique_ptr<MimeData> filesPayload(QWidget *source, int files)
{
    // The parent is the source list, so the target sees the payload as coming from another list
    // and not from itself.
    auto payload = std::make_unique<MimeData>(source);
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i) {
        payload->m_filePaths.append(QStringLiteral("/data/%1.ZPF").arg(i));
        urls.append(QUrl::fromLocalFile(payload->m_filePaths.last()));
    }
    // The URLs mirror m_filePaths, so the payload also carries a standard URL list; for 3 files
    // that is /data/0.ZPF to /data/2.ZPF.
    payload->setUrls(urls);
    return payload;
}

class BaseTreeViewTest : public ::testing::Test
{
protected:
    // Both lists are shown so that their rows have real geometry; cellCentre would otherwise give
    // points that hit no cell.
    void SetUp() override
    {
        target.show();
        source.show();
    }
    AreaList target;
    AreaList source;
};

TEST_F(BaseTreeViewTest, DropsOfItsOwnRowsAreRefused)
{
    // Selecting row 0 is enough to make the payload one of the target's own; the drag then goes
    // over row 2, away from the selection.
    target.selectionModel()->select(target.model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<MimeData> own(target.createMimeData(target.selectionModel()->selectedIndexes()));
    const QPoint over = target.cellCentre(2, 0);
    sendDrag(target.viewport(), DragStep::Enter, over, own.get());
    EXPECT_FALSE(sendDrag(target.viewport(), DragStep::Move, over, own.get()));
    sendDrag(target.viewport(), DragStep::Drop, over, own.get());
    EXPECT_TRUE(target.drops.isEmpty());
}

TEST_F(BaseTreeViewTest, ExternalDropsAreRefusedOnKeyboardSideLists)
{
    // A plain QMimeData, not a MimeData, is what a drag from outside the program looks like.
    QMimeData external;
    external.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.ZPF"))});
    const QPoint over = target.cellCentre(1, 0);
    sendDrag(target.viewport(), DragStep::Enter, over, &external);
    EXPECT_FALSE(sendDrag(target.viewport(), DragStep::Move, over, &external));
    EXPECT_FALSE(target.acceptDropFromExternal());
}

// Files dragged over a row highlight the rows they would fill; a drag-ignore row among
// them refuses the drop.
TEST_F(BaseTreeViewTest, HighlightsTheRowsADropWouldFill)
{
    struct Case {
        int row, files;
        bool accepted;
        QList<int> highlighted;
    } const cases[] = {
        {1, 3, true, {1, 2, 3}},
        {3, 2, true, {3, 4}},
        {4, 2, false, {4, 5}},  // row 5 refuses drops
        {4, 3, false, {4, 5}},  // past the last row: only the rows that exist
        {0, 1, true, {0}},
    };
    for (const Case &c : cases) {
        auto payload = filesPayload(&source, c.files);
        const QPoint over = target.cellCentre(c.row, 0);
        sendDrag(target.viewport(), DragStep::Enter, over, payload.get());
        EXPECT_EQ(sendDrag(target.viewport(), DragStep::Move, over, payload.get()), c.accepted) << c.row;
        EXPECT_EQ(target.selectedRows(), c.highlighted) << c.row;
        // Leave has to clear the highlight before the next case; otherwise the selection from one
        // case would show up in the next one's check.
        sendDrag(target.viewport(), DragStep::Leave, over, payload.get());
        EXPECT_TRUE(target.selectedRows().isEmpty()) << "leaving removes the highlight";
    }
}

TEST_F(BaseTreeViewTest, DropLandsOnHandleColumnsOnly)
{
    auto payload = filesPayload(&source, 1);
    // Row 2, column 2 (Size): both the Move and the Drop step are refused, so nothing reaches
    // dropEventProc.
    const QPoint sizeColumn = target.cellCentre(2, 2);
    sendDrag(target.viewport(), DragStep::Enter, sizeColumn, payload.get());
    EXPECT_FALSE(sendDrag(target.viewport(), DragStep::Move, sizeColumn, payload.get()));
    EXPECT_FALSE(sendDrag(target.viewport(), DragStep::Drop, sizeColumn, payload.get()));
    EXPECT_TRUE(target.drops.isEmpty());

    // The same row in column 1 (Name) accepts the drop, and dropEventProc records row 2.
    const QPoint nameColumn = target.cellCentre(2, 1);
    sendDrag(target.viewport(), DragStep::Enter, nameColumn, payload.get());
    EXPECT_TRUE(sendDrag(target.viewport(), DragStep::Move, nameColumn, payload.get()));
    EXPECT_TRUE(sendDrag(target.viewport(), DragStep::Drop, nameColumn, payload.get()));
    EXPECT_EQ(target.drops, QList<int>{2});
}

TEST_F(BaseTreeViewTest, APayloadTheSourceRefusesStartsNoDrag)
{
    class Refusing : public AreaList
    {
    public:
        // A null payload is how a source refuses a drag, so startDrag must return without emitting
        // dragStarted.
        MimeData *createMimeData(const QList<QModelIndex> &) override { return nullptr; }
    } list;
    int started = 0;
    QObject::connect(&list, &BaseTreeView::dragStarted, [&] { ++started; });
    list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.startDrag();
    EXPECT_EQ(started, 0);
}

void sendMouse(QWidget *viewport, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    // A move event changes no button but reports the held buttons in buttons; a press or release
    // reports the left button as the one that changed.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// A press in the free last column selects by a rubber band, never drags; while the band
// runs, the wheel does not scroll.
TEST_F(BaseTreeViewTest, RubberBandFromTheFreeColumnAndNoWheelMeanwhile)
{
    // 40 rows in a 200-pixel-high view leave room to scroll, so the wheel checks can see a change.
    AreaList list(40);
    list.resize(400, 200);
    list.show();
    int started = 0;
    QObject::connect(&list, &BaseTreeView::dragStarted, [&] { ++started; });
    const QPoint press = list.cellCentre(1, 2);
    sendMouse(list.viewport(), QEvent::MouseButtonPress, press, Qt::LeftButton);
    // A press in the Size column selects nothing by itself; only the moving band selects.
    EXPECT_TRUE(list.selectedRows().isEmpty());
    sendMouse(list.viewport(), QEvent::MouseMove, list.cellCentre(3, 1), Qt::LeftButton);
    EXPECT_EQ(started, 0);
    ASSERT_TRUE(list.rubberBandActive());
    EXPECT_EQ(list.selectedRows(), (QList<int>{1, 2, 3}));

    const int before = list.verticalScrollBar()->value();
    // A y angle delta of -120 is one wheel notch toward the bottom, sent while the left button is
    // still held.
    QWheelEvent wheel(QPointF(press), list.viewport()->mapToGlobal(QPointF(press)), QPoint(), QPoint(0, -120),
                      Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    EXPECT_EQ(list.verticalScrollBar()->value(), before);

    // Release reports no held buttons, which ends the band.
    sendMouse(list.viewport(), QEvent::MouseButtonRelease, list.cellCentre(3, 1), Qt::NoButton);
    EXPECT_FALSE(list.rubberBandActive());
    EXPECT_EQ(list.selectedRows(), (QList<int>{1, 2, 3})) << "the band's selection stays";

    QApplication::sendEvent(list.viewport(), &wheel);
    // The same wheel event that was ignored during the band now moves the scroll bar down.
    EXPECT_GT(list.verticalScrollBar()->value(), before) << "the wheel scrolls again";
}

TEST_F(BaseTreeViewTest, AReloadKeepsColumnWidthsButTheLast)
{
    // With stretching off, the widths set here are kept exactly and can be compared after the
    // recall.
    target.header()->setStretchLastSection(false);
    target.setColumnWidth(0, 70);
    target.setColumnWidth(1, 120);
    target.setColumnWidth(2, 90);
    target.storeCurrentVisualStatus();
    target.setColumnWidth(0, 30);
    target.setColumnWidth(1, 30);
    target.setColumnWidth(2, 33);
    // The first two columns get their stored widths 70 and 120 back; the last keeps its current
    // 33.
    target.recallPreviousVisualStatus();
    EXPECT_EQ(target.columnWidth(0), 70);
    EXPECT_EQ(target.columnWidth(1), 120);
    EXPECT_EQ(target.columnWidth(2), 33);
}

TEST(BaseTreeViewFormat, DataSizeStringUsesTheSystemLocale)
{
    AreaList list;
    // For example, 1234 with grouping becomes "1,234" in en_US, then " byte" is appended.
    EXPECT_EQ(list.dataSizeString(1234), QLocale::system().toString(1234ULL) + QStringLiteral(" byte"));
    // The program runs under an English system locale (set before main, below).
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("en_US"));
    EXPECT_EQ(list.dataSizeString(1234), QStringLiteral("1,234 byte"));
}

}  // namespace
