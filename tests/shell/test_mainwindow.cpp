#include "../transfer/packagetesthelpers.h"
#include "../transfer/transfertesthelpers.h"
#include "base/alldatacategory.h"
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "check/multipletransferforcheckwidget.h"
#include "check/transferforcheckwidget.h"
#include "files/mimedata.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "mainwindowstart.h"
#include "messageboxrecorder.h"
#include "midi/devicehandler.h"
#include "midi/midiclient.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/parametereditorwidget.h"
#include "shell/librarianpages.h"
#include "shell/mainwindow.h"
#include "shell/preferencewidget.h"
#include "simkeyboardtest.h"
#include "transfer/alldatareceivebutton.h"
#include "transfer/alldatasendbutton.h"
#include "transfer/datacategorycombobox.h"
#include "transfer/datapackagecontentstreeview.h"
#include "transfer/datapackagefiletreeview.h"
#include "transfer/keyboardentiretylabel.h"
#include "transfer/keyboardtreeview.h"
#include "transfer/packagedatasendbutton.h"
#include "transfer/pctreeview.h"
#include "ui/commandprogressindicator.h"
#include "ui/contentsonshow.h"
#include "ui/reloadbutton.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kyv::vyro;
namespace PS = sysex::PS;
using gui::MainWindow;
using zqtest::DragStep;
using zqtest::sendDrag;

namespace {

// The whole window against the simulated keyboard behind the process's communicator.
class MainWindowTest : public zqtest::SimKeyboardTest
{
protected:
    MainWindowTest() : SimKeyboardTest(Communicator::Process) {}

    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        file::registerDataFileFactory();
        gui::MessageDialog::initialize();
        ASSERT_TRUE(m_dir.isValid());
        etc::Settings *settings = etc::Settings::get();
        settings->m_mainDataDirectory = m_dir.path();
        settings->m_midiAutoSearch = true;
        settings->m_windowGeometry = QRect();
        settings->m_lastConnectedModel.clear();
        settings->m_lastConnectedRevision = 0;
        settings->save();
        MainWindow::setMidiUnavailableReason(QString());
    }
    void TearDown() override
    {
        m_window.reset();
        if (!m_plugged)
            m_backend->setPlugged(m_keyboard, true);
        SimKeyboardTest::TearDown();
    }

    void unplug()
    {
        m_plugged = false;
        m_backend->setPlugged(m_keyboard, false);
    }
    void plug()
    {
        m_plugged = true;
        m_backend->setPlugged(m_keyboard, true);
    }
    void build()
    {
        m_window = std::make_unique<MainWindow>();
        strip()->m_hideDelay = 10;
        ASSERT_TRUE(zqtest::showMainWindowAndWaitForStart(*m_window));
    }

    template<typename T>
    T *child(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    gui::CommandProgressIndicator *strip() const
    {
        return child<gui::CommandProgressIndicator>("commandProgressIndicator");
    }
    gui::KeyboardTreeView *keyboardList() const { return child<gui::KeyboardTreeView>("keyboardTreeView"); }
    gui::PcTreeView *pcList() const { return child<gui::PcTreeView>("pcTreeView"); }
    gui::DataCategoryComboBox *categories() const { return child<gui::DataCategoryComboBox>("comboBoxNormal"); }
    QString label(const char *name) const { return child<QLabel>(name)->text(); }

    // Shows a category on the Transfer page and waits until the keyboard rows in view
    // have their names.
    void showCategory(const data::DataCategory *category)
    {
        const int index = categories()->findText(category->name());
        ASSERT_GE(index, 0);
        categories()->setCurrentIndex(index);
        ASSERT_EQ(keyboardList()->dataCategory(), category);
        // The names come row by row: the first rows, which the tests drop on, are waited for.
        for (int row = 0; row < 3; ++row)
            QTRY_VERIFY_WITH_TIMEOUT(keyboardList()->model()->index(row, 1).data().toString() !=
                                         gui::KeyboardTreeView::LoadingItemString,
                                     60000);
        // The computer list's folder is listed in the background.
        QTRY_VERIFY_WITH_TIMEOUT(!pcList()->isListing(), 60000);
    }
    QString makeFile(const data::DataCategory *category, const QString &name, char fill)
    {
        auto file = category->getFileFormatter().dynamicCast<file::ZqFile>();
        EXPECT_TRUE(file);
        EXPECT_EQ(file->load(category->emptyData(0)), file::AbstractFile::Error::None);
        file->setBody(QByteArray(file->body().size(), fill));
        const QString path = m_dir.filePath(name);
        EXPECT_EQ(file->saveToFile(path), file::AbstractFile::Error::None);
        return path;
    }
    bool dropOn(QAbstractItemView *target, const QPoint &at, const QMimeData *payload)
    {
        sendDrag(target->viewport(), DragStep::Enter, at, payload);
        if (!sendDrag(target->viewport(), DragStep::Move, at, payload))
            return false;
        return sendDrag(target->viewport(), DragStep::Drop, at, payload);
    }

    gui::DataPackageContentsTreeView *packageEditor() const
    {
        return child<gui::DataPackageContentsTreeView>("treeViewPackageContents");
    }
    gui::DataCategoryComboBox *packageCategories() const
    {
        return child<gui::DataCategoryComboBox>("comboBoxPackage");
    }
    void enter(const char *modeButtonOrPage)
    {
        if (auto *button = m_window->findChild<QToolButton *>(QLatin1String(modeButtonOrPage)))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            child<QStackedWidget>("stackedWidget")->setCurrentWidget(child<QWidget>(modeButtonOrPage));
    }
    // Shows a category in the package editor and puts a file of it into `row`, dropped
    // from the page's computer list as the user would.
    QString placeInPackage(const data::DataCategory *category, int row, const QString &name, char fill)
    {
        const int index = packageCategories()->findText(category->name());
        EXPECT_GE(index, 0);
        packageCategories()->setCurrentIndex(index);
        EXPECT_EQ(packageEditor()->category(), category);
        const QString path = makeFile(category, name, fill);
        EXPECT_TRUE(zqtest::dropOnPackageRow(*packageEditor(), child<gui::PcTreeView>("treeViewPackageEditPcFile"),
                                             row, {path}));
        return path;
    }
    // The keyboard's whole backup stream, block after block.
    QByteArray keyboardStream() const
    {
        QByteArray all;
        for (qsizetype i = 0; i < m_keyboard->layout().allDataBlockSizes.size(); ++i)
            all += m_keyboard->areaData(PS::All, PS::Store, quint32(i));
        return all;
    }
    QByteArray fillKeyboard(quint32 seed)
    {
        QRandomGenerator random(seed);
        const QList<quint32> sizes = m_keyboard->layout().allDataBlockSizes;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            QByteArray block(qsizetype(sizes[i]), Qt::Uninitialized);
            for (char &c : block)
                c = char(random.bounded(256));
            m_keyboard->setArea(PS::All, PS::Store, quint32(i), block);
        }
        return keyboardStream();
    }
    // The file names a computer list shows (an empty list shows one "No File" row).
    static QStringList rowNames(const QAbstractItemView *view)
    {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names << view->model()->index(row, 0).data().toString();
        return names == QStringList{QStringLiteral("No File")} ? QStringList() : names;
    }

    QTemporaryDir m_dir;
    zqtest::MessageBoxRecorder m_boxes;
    std::unique_ptr<MainWindow> m_window;
    bool m_plugged = true;
};

const QStringList kHiddenModeButtons{"toolButtonBackup", "toolButtonAudioImport", "toolButtonForCheck",
                                     "toolButtonForMultiple"};

TEST_F(MainWindowTest, StartsWithoutKeyboardDisconnectedOnTheTransferPage)
{
    unplug();
    build();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("VALKO Brenvo for ZQ-M4 <Disconnected>"));
    EXPECT_FALSE(m_window->isConnected());
    EXPECT_EQ(label("labelKeyboardName"), QStringLiteral("<Disconnected>"));
    EXPECT_FALSE(child<QWidget>("widgetTransferKeyboard")->isEnabled());
    EXPECT_EQ(child<QStackedWidget>("stackedWidget")->currentWidget(), child<QWidget>("pageTransfer"));
    EXPECT_TRUE(child<QToolButton>("toolButtonTransfer")->isChecked());
    for (const QString &name : kHiddenModeButtons)
        EXPECT_TRUE(child<QToolButton>(qPrintable(name))->isHidden()) << name.toStdString();
    EXPECT_FALSE(child<QToolButton>("toolButtonUserWaveConvert")->isHidden());
    EXPECT_FALSE(child<QFrame>("frameWave")->isHidden()) << "the User Wave button keeps its separator";
    EXPECT_TRUE(strip()->isHidden());
    EXPECT_TRUE(m_window->failedConnections().isEmpty()) << m_window->failedConnections().join('\n').toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();

    // Pages made after the attempt show its outcome too.
    enter("pageBackup");
    enter("pagePackageTransfer");
    for (const char *name : {"labelBackupKeyboardName", "labelPackageKeyboardName"})
        EXPECT_EQ(label(name), QStringLiteral("<Disconnected>")) << name;
    for (const char *name : {"widgetBackupKeyboard", "widgetBackupSendReceive", "widgetPackageTransferKeyboard",
                             "widgetPackageTransferSend"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
}

// The window is painted before the lists are filled and the keyboard is asked: a window
// built but not yet painted has neither; once painted it gets both, and the attempt's
// device names and model reach the settings file together.
TEST_F(MainWindowTest, TheListsAndTheFirstConnectionAttemptWaitForTheFirstPaint)
{
    m_window = std::make_unique<MainWindow>();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_window->isStartFinished());
    EXPECT_FALSE(m_window->isConnected());
    EXPECT_EQ(keyboardList()->model()->rowCount(), 0);
    EXPECT_EQ(pcList()->dataCategory(), nullptr);

    QSignalSpy constructed(m_window.get(), &MainWindow::constructed);
    ASSERT_TRUE(zqtest::showMainWindowAndWaitForStart(*m_window));
    EXPECT_EQ(constructed.count(), 1);
    EXPECT_TRUE(m_window->isConnected());
    EXPECT_TRUE(strip()->isHidden());
    ASSERT_NE(keyboardList()->dataCategory(), nullptr);
    EXPECT_EQ(keyboardList()->dataCategory(), pcList()->dataCategory());
    EXPECT_GT(keyboardList()->model()->rowCount(), 1);

    const etc::Settings *settings = etc::Settings::get();
    QSettings file(settings->m_settings->fileName(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("LastConnectedModel")).toString(), QStringLiteral("ZQ-M4"));
    const QStringList keys = file.allKeys();
    const auto stored = [&](const QString &value) {
        return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return file.value(key) == value; });
    };
    EXPECT_TRUE(stored(settings->m_midiInDeviceName)) << settings->m_midiInDeviceName.toStdString();
    EXPECT_TRUE(stored(settings->m_midiOutDeviceName)) << settings->m_midiOutDeviceName.toStdString();
    EXPECT_TRUE(m_window->failedConnections().isEmpty());
}

// The category box makes no pop-up list for the first paint; it gets its icon size after
// it, keeping the size it had at the first paint although it then has items.
TEST_F(MainWindowTest, TheCategoryBoxGetsItsIconSizeAfterTheFirstPaintWithoutMoving)
{
    m_window = std::make_unique<MainWindow>();
    EXPECT_FALSE(categories()->findChild<QAbstractItemView *>()) << "a pop-up list before the first paint";
    // What the box is when the window's first paint is handled.
    struct FirstPaint : QObject {
        QComboBox *box = nullptr;
        QSize hint;
        QRect place;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !hint.isValid()) {
                hint = box->sizeHint();
                place = box->geometry();
            }
            return false;
        }
    } firstPaint;
    firstPaint.box = categories();
    m_window->installEventFilter(&firstPaint);
    ASSERT_TRUE(zqtest::showMainWindowAndWaitForStart(*m_window));
    QCoreApplication::processEvents();
    m_window->removeEventFilter(&firstPaint);
    ASSERT_TRUE(firstPaint.hint.isValid());
    EXPECT_GT(categories()->count(), 1);
    EXPECT_EQ(categories()->iconSize(), QSize(20, 20));
    EXPECT_EQ(categories()->view()->iconSize(), QSize(20, 20));
    EXPECT_EQ(categories()->sizeHint(), firstPaint.hint);
    EXPECT_EQ(categories()->geometry(), firstPaint.place);
}

// The buttons of the librarian pages behind the Transfer page get their icons when their
// page is first shown, before it is painted: the same pictures, read later.
TEST_F(MainWindowTest, ButtonsOfPagesNotShownAtStartGetTheirIconsOnTheFirstShow)
{
    unplug();
    build();
    struct Case {
        const char *page;
        const char *button;
        const char *file;
    };
    const Case cases[] = {
        {"pageBackup", "backupReloadButton", ":/images/reload.png"},
        {"pageBackup", "saveBackupPushButton", ":/images/left.png"},
        {"pageBackup", "loadBackupPushButton", ":/images/right.png"},
        {"pagePackageEdit", "packageNewButton", ":/images/package_new.png"},
        {"pagePackageEdit", "toolButton_6", ":/images/package_open.png"},
        {"pagePackageEdit", "toolButton_5", ":/images/savepackage.png"},
        {"pagePackageEdit", "packageEditReloadButton", ":/images/reload.png"},
        {"pagePackageTransfer", "packageTransferReloadButton", ":/images/reload.png"},
        {"pagePackageTransfer", "sendPackageButton", ":/images/right.png"},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(m_window->findChild<QWidget *>(QLatin1String(c.button))) << c.button << " before its page";
    for (const Case &c : cases)
        enter(c.page);
    for (const Case &c : cases) {
        EXPECT_TRUE(child<QWidget>(c.page)->isAncestorOf(child<QWidget>(c.button))) << c.button;
        const QIcon icon = child<QAbstractButton>(c.button)->icon();
        ASSERT_FALSE(icon.isNull()) << c.button;
        const QSize size(24, 24);
        EXPECT_EQ(icon.pixmap(size).toImage(), QIcon(QLatin1String(c.file)).pixmap(size).toImage()) << c.button;
    }
}

// So do the pictures of those pages, the keyboard's of the model the window is for; the
// window keeps room for the grown page.
TEST_F(MainWindowTest, PicturesOfPagesNotShownAtStartComeWithTheFirstShow)
{
    unplug();
    build();
    const QString bigKeyboard = data::KeyboardInfo::keyboardInfoList().first()->bigKeyboardIconResourcePath();
    struct Case {
        const char *page;
        const char *label;
        QString file;
    };
    const Case cases[] = {
        {"pageBackup", "backupDataKeyboardLabel", bigKeyboard},
        {"pageBackup", "label_16", ":/images/pc.png"},
        {"pageBackup", "label_45", ":/images/spacer_v24.png"},
        {"pagePackageEdit", "label_17", ":/images/pc.png"},
        {"pagePackageEdit", "label_19", ":/images/package.png"},
        {"pagePackageTransfer", "packageDataKeyboardLabel", bigKeyboard},
        {"pagePackageTransfer", "label_70", ":/images/pc.png"},
        {"pagePackageTransfer", "label_73", ":/images/spacer_v24.png"},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(m_window->findChild<QWidget *>(QLatin1String(c.label))) << c.label << " before its page";
    m_window->resize(m_window->minimumSize());
    for (const char *page : {"pageBackup", "pagePackageEdit", "pagePackageTransfer"}) {
        enter(page);
        QCoreApplication::processEvents();
        const QWidget *shown = child<QWidget>(page);
        EXPECT_GE(shown->width(), shown->minimumSizeHint().width()) << page;
        EXPECT_GE(shown->height(), shown->minimumSizeHint().height()) << page;
    }
    for (const Case &c : cases) {
        EXPECT_TRUE(child<QWidget>(c.page)->isAncestorOf(child<QWidget>(c.label))) << c.label;
        const QPixmap picture = child<QLabel>(c.label)->pixmap();
        ASSERT_FALSE(picture.isNull()) << c.label;
        EXPECT_EQ(picture.toImage(), QPixmap(c.file).toImage()) << c.label;
    }
}

// The two check pages are built and kept in the stack although no button shows them.
TEST_F(MainWindowTest, KeepsBothCheckPagesInItsStack)
{
    unplug();
    build();
    auto *stack = child<QStackedWidget>("stackedWidget");
    auto *single = qobject_cast<gui::TransferForCheckWidget *>(child<QWidget>("pageForCheck"));
    auto *multiple = qobject_cast<gui::MultipleTransferForCheckWidget *>(child<QWidget>("pageForMultiple"));
    ASSERT_TRUE(single);
    ASSERT_TRUE(multiple);
    EXPECT_GE(stack->indexOf(single), 0);
    EXPECT_GE(stack->indexOf(multiple), 0);
}

// The pages not shown at start make their contents (and ask for their room) when first
// entered; the shown page is complete from the start.
TEST_F(MainWindowTest, HiddenPagesMakeTheirContentsWhenFirstEntered)
{
    unplug();
    build();
    struct Case {
        const char *enter;  // mode button, or the page for those without a shown button
        const char *page;
        const char *part;  // a widget of the page's contents
    };
    const Case cases[] = {
        {"toolButtonUserWaveConvert", "pageUserWave", "splitPointEditor"},
        {"toolButtonPreference", "pagePreference", "midiDeviceStateLabel"},
        {"toolButtonAudioImport", "pageAudio", "audioReloadButton"},
        {"pageForCheck", "pageForCheck", "allReceiveButton"},
        {"pageForMultiple", "pageForMultiple", "sendReceiveButton"},
        {"pageBackup", "pageBackup", "pcBackupFileTreeView"},
        {"toolButtonPackageEdit", "pagePackageEdit", "comboBoxPackage"},
        {"toolButtonPackageTransfer", "pagePackageTransfer", "dataPackageFileTreeView"},
        {"toolButtonParameterEdit", "pageParameterEditor", "tabSpec"},
    };
    for (const Case &c : cases) {
        auto *page = qobject_cast<gui::ContentsOnShowPage *>(child<QWidget>(c.page));
        ASSERT_TRUE(page) << c.page;
        EXPECT_FALSE(page->hasContents()) << c.page;
        EXPECT_FALSE(m_window->findChild<QWidget *>(QLatin1String(c.part))) << c.page;
    }
    EXPECT_TRUE(child<QWidget>("comboBoxNormal"));
    for (const Case &c : cases) {
        auto *page = qobject_cast<gui::ContentsOnShowPage *>(child<QWidget>(c.page));
        QSignalSpy made(page, &gui::ContentsOnShowPage::contentsMade);
        enter(c.enter);
        QCoreApplication::processEvents();
        EXPECT_EQ(made.count(), 1) << c.page;
        EXPECT_TRUE(page->findChild<QWidget *>(QLatin1String(c.part))) << c.page;
        const QSize needed = page->minimumSizeHint();
        EXPECT_GE(page->width(), needed.width()) << c.page;
        EXPECT_GE(page->height(), needed.height()) << c.page;
    }
}

// What the window tells the Preference page before its first show is there when the
// page appears; once shown, its port reload reaches the window, which reconnects.
TEST_F(MainWindowTest, ThePreferencePageShowsWhatItWasToldAndItsChoicesReconnect)
{
    unplug();
    build();
    auto *page = child<gui::PreferenceWidget>("pagePreference");
    ASSERT_FALSE(page->hasContents());
    const QString failed = page->stateText();
    EXPECT_TRUE(failed.contains("Failed to Connect")) << failed.toStdString();
    EXPECT_FALSE(page->hasContents());

    enter("toolButtonPreference");
    ASSERT_TRUE(page->hasContents());
    EXPECT_EQ(child<QLabel>("midiDeviceStateLabel")->text(), failed);

    plug();
    page->m_deviceSearchTimer.setInterval(10);
    child<QToolButton>("midiDeviceReload")->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), 60000);
    EXPECT_EQ(child<QLabel>("midiDeviceStateLabel")->text(), QStringLiteral("Connection OK"));
}

// No page is squeezed below the room its texts need, whatever the desktop's font: the
// form's minimum size is only a floor.
TEST_F(MainWindowTest, NoPageIsCutAtTheSmallestWindow)
{
    unplug();
    build();
    EXPECT_GE(m_window->minimumWidth(), 640);
    EXPECT_GE(m_window->minimumHeight(), 480);
    m_window->resize(m_window->minimumSize());
    auto *stack = child<QStackedWidget>("stackedWidget");
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *page = stack->widget(i);
        stack->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QSize needed = page->minimumSizeHint();
        EXPECT_GE(page->width(), needed.width()) << page->objectName().toStdString();
        EXPECT_GE(page->height(), needed.height()) << page->objectName().toStdString();
    }
}

// The shown controls of `root` that reach outside their parent, so that part of them
// cannot be seen: those held by a scroll area's viewport scroll and are not counted, nor
// are the parts Qt's own widgets lay out inside themselves.
QStringList cutControls(const QWidget *root)
{
    QStringList cut;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        const QWidget *parent = widget->parentWidget();
        if (!parent || !widget->isVisibleTo(root) || widget->isWindow())
            continue;
        const QWidget *grandParent = parent->parentWidget();
        if (grandParent && qobject_cast<const QAbstractScrollArea *>(grandParent) &&
            static_cast<const QAbstractScrollArea *>(grandParent)->viewport() == parent)
            continue;
        if (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent) ||
            qobject_cast<const QTabBar *>(parent) || qobject_cast<const QAbstractScrollArea *>(parent))
            continue;
        if (widget->width() <= 0 || widget->height() <= 0)
            continue;
        if (!parent->rect().contains(widget->geometry()))
            cut << QStringLiteral("%1 (%2) in %3")
                       .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()),
                            parent->objectName());
    }
    return cut;
}

// Every view the window can show: each mode page, and on the Parameter Edit page each
// tab and each page of the Tone tab. `look` runs with the view shown.
void forEveryView(QStackedWidget *stack, const std::function<void(const QString &)> &look)
{
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *page = stack->widget(i);
        stack->setCurrentIndex(i);
        QCoreApplication::processEvents();
        auto *editor = qobject_cast<kyv::ped::gui::ParameterEditorRootWidget *>(page);
        if (!editor) {
            look(page->objectName());
            continue;
        }
        auto *tabs = editor->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        ASSERT_TRUE(tabs);
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QCoreApplication::processEvents();
            auto *tab = qobject_cast<kyv::ped::gui::ParameterEditorWidget *>(tabs->widget(t));
            ASSERT_TRUE(tab);
            for (int p = 0; p < tab->pages()->count(); ++p) {
                tab->pages()->setCurrentIndex(p);
                QCoreApplication::processEvents();
                look(QStringLiteral("%1/%2/%3").arg(page->objectName(), tab->objectName()).arg(p));
            }
        }
    }
}

// At the size the window opens at, every page fits whole: no scroll bar, no control
// cut. Made smaller, a page scrolls instead of being cut.
TEST_F(MainWindowTest, EveryPageFitsTheDefaultWindowAndScrollsInASmallerOne)
{
    unplug();
    // A first run: the settings hold their own default geometry, never stored.
    etc::Settings *settings = etc::Settings::get();
    settings->m_windowGeometry = QRect(0, 0, 800, 600);
    settings->m_windowGeometryStored = false;
    build();
    EXPECT_EQ(
        m_window->size(),
        MainWindow::defaultSize().boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
    auto *scroll = child<QScrollArea>("pageScrollArea");
    auto *stack = child<QStackedWidget>("stackedWidget");
    m_window->resize(MainWindow::defaultSize());
    forEveryView(stack, [&](const QString &view) {
        // The check page for several transfers has no mode button.
        if (view == QStringLiteral("pageForMultiple"))
            return;
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << view.toStdString();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << view.toStdString();
        EXPECT_EQ(cutControls(m_window.get()).join(QStringLiteral("; ")).toStdString(), "")
            << view.toStdString();
    });

    m_window->resize(m_window->minimumSize());
    bool scrolled = false;
    forEveryView(stack, [&](const QString &view) {
        EXPECT_EQ(cutControls(m_window.get()).join(QStringLiteral("; ")).toStdString(), "")
            << view.toStdString();
        const QWidget *page = stack->currentWidget();
        EXPECT_GE(page->width(), page->minimumSizeHint().width()) << view.toStdString();
        EXPECT_GE(page->height(), page->minimumSizeHint().height()) << view.toStdString();
        scrolled = scrolled || scroll->horizontalScrollBar()->isVisible() ||
            scroll->verticalScrollBar()->isVisible();
    });
    EXPECT_TRUE(scrolled) << "no page is larger than the smallest window";
}

// However large the pages shown so far, the window's minimum stays what it was at the
// start and fits a 1280 x 800 screen (and the screen it is on).
TEST_F(MainWindowTest, ShownPagesLeaveTheMinimumOnTheScreen)
{
    unplug();
    build();
    const QSize atStart = m_window->minimumSize();
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    forEveryView(child<QStackedWidget>("stackedWidget"), [&](const QString &view) {
        EXPECT_EQ(m_window->minimumSize(), atStart) << view.toStdString();
        EXPECT_LE(m_window->minimumSizeHint().width(), 1280) << view.toStdString();
        EXPECT_LE(m_window->minimumSizeHint().height(), 800) << view.toStdString();
    });
    child<QStackedWidget>("stackedWidget")->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_LE(m_window->minimumWidth(), qMin(1280, available.width()));
    EXPECT_LE(m_window->minimumHeight(), qMin(800, available.height()));
    // The window can be made as small as its minimum again.
    m_window->resize(atStart);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->size(), atStart);
}

// A wide window gives its room to the lists; the mode column keeps its width.
TEST_F(MainWindowTest, AWideWindowWidensTheListsNotTheModeColumn)
{
    unplug();
    build();
    auto *modeColumn = child<QWidget>("widget_4");
    m_window->resize(m_window->minimumSize());
    QCoreApplication::processEvents();
    const int narrowModeColumn = modeColumn->width();
    m_window->resize(1280, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(modeColumn->width(), narrowModeColumn);
    EXPECT_GT(pcList()->width(), modeColumn->width());
    EXPECT_GT(keyboardList()->width(), modeColumn->width());
}

TEST_F(MainWindowTest, PluggingTheKeyboardInConnectsAndRemembersTheModel)
{
    unplug();
    build();
    ASSERT_FALSE(m_window->isConnected());
    m_window->supervisor()->m_plugInDelay = 10;
    // One page made before the keyboard comes, one after: both show it.
    enter("pageBackup");
    enter("toolButtonTransfer");
    QSignalSpy succeeded(m_window.get(), &MainWindow::midiDeviceConnectionSucceeded);
    plug();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), 60000);
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("VALKO Brenvo for ZQ-M4"));
    enter("toolButtonPackageTransfer");
    for (const char *name : {"labelKeyboardName", "labelBackupKeyboardName", "labelPackageKeyboardName"})
        EXPECT_EQ(label(name), QStringLiteral("ZQ-M4")) << name;
    for (const char *name : {"widgetTransferKeyboard", "widgetBackupKeyboard", "widgetBackupSendReceive",
                             "widgetPackageTransferKeyboard", "widgetPackageTransferSend"})
        EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
    const etc::Settings *settings = etc::Settings::get();
    EXPECT_EQ(settings->m_lastConnectedModel, QStringLiteral("ZQ-M4"));
    EXPECT_EQ(settings->m_lastConnectedRevision, m_comm->getRevision());
    EXPECT_NE(settings->m_lastConnectedRevision, 0u);
    EXPECT_EQ(settings->m_midiInDeviceName, QString(midi::KEYBOARD_ENDPOINT_NAME));
    // The preference page heard it too.
    EXPECT_EQ(child<gui::PreferenceWidget>("pagePreference")->stateText(), QStringLiteral("Connection OK"));
}

// A plug-in notification with no keyboard to find: with automatic search the attempt is
// retried four times, without it made once; a second notification restarts the chain.
TEST_F(MainWindowTest, PlugInNotificationRetriesOnlyWithAutomaticSearch)
{
    unplug();
    struct Case {
        bool autoSearch;
        int attempts;
    };
    for (const Case c : {Case{true, 5}, Case{false, 1}}) {
        etc::Settings::get()->m_midiAutoSearch = c.autoSearch;
        etc::Settings::get()->m_midiInDeviceName = midi::KEYBOARD_ENDPOINT_NAME;
        etc::Settings::get()->m_midiOutDeviceName = midi::KEYBOARD_ENDPOINT_NAME;
        build();
        gui::ConnectionSupervisor *supervisor = m_window->supervisor();
        supervisor->m_plugInDelay = 5;
        supervisor->m_retryInterval = 5;
        QSignalSpy attempts(supervisor, &gui::ConnectionSupervisor::attemptStarted);
        midi::MidiClient::client()->notifyDestinationAdded();
        QTRY_COMPARE_WITH_TIMEOUT(attempts.count(), c.attempts, 60000);
        QTest::qWait(50);  // nothing more follows
        EXPECT_EQ(attempts.count(), c.attempts) << c.autoSearch;
        EXPECT_FALSE(supervisor->isTimerActive());
        EXPECT_FALSE(m_window->isConnected());
        m_window.reset();
    }

    etc::Settings::get()->m_midiAutoSearch = true;
    build();
    gui::ConnectionSupervisor *supervisor = m_window->supervisor();
    supervisor->m_plugInDelay = 5;
    supervisor->m_retryInterval = 20;
    QSignalSpy attempts(supervisor, &gui::ConnectionSupervisor::attemptStarted);
    midi::MidiClient::client()->notifyDestinationAdded();
    // A loaded machine may run a further retry between two looks: wait for at least two.
    QTRY_VERIFY_WITH_TIMEOUT(attempts.count() >= 2, 60000);
    const int before = attempts.count();
    EXPECT_EQ(supervisor->retryCount(), std::min(before, supervisor->m_maxRetries));
    midi::MidiClient::client()->notifyDestinationAdded();
    EXPECT_EQ(supervisor->retryCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(attempts.count(), before + 5, 60000);
    QTest::qWait(60);
    EXPECT_EQ(attempts.count(), before + 5);
}

// Each page change empties every queue level and announces exactly the entered page;
// clicking the button of the page shown announces nothing.
TEST_F(MainWindowTest, PageChangeClearsTheQueueAndAnnouncesTheEnteredPage)
{
    build();
    ASSERT_TRUE(m_window->isConnected());
    using Signal = void (MainWindow::*)();
    struct Page {
        const char *button;
        const char *page;
        Signal signal;
    };
    const QList<Page> pages{
        {"toolButtonPackageEdit", "pagePackageEdit", &MainWindow::packageEditModeTransitioned},
        {"toolButtonPackageTransfer", "pagePackageTransfer", &MainWindow::packageTransferModeTransitioned},
        {"toolButtonUserWaveConvert", "pageUserWave", &MainWindow::userWaveConvertModeTransitioned},
        {"toolButtonParameterEdit", "pageParameterEditor", &MainWindow::parameterEditModeTransitioned},
        {"toolButtonPreference", "pagePreference", &MainWindow::preferenceModeTransitioned},
        {"toolButtonTransfer", "pageTransfer", &MainWindow::transferModeTransitioned},
    };
    const QList<Signal> all{&MainWindow::transferModeTransitioned,        &MainWindow::backupModeTransitioned,
                            &MainWindow::packageEditModeTransitioned,     &MainWindow::packageTransferModeTransitioned,
                            &MainWindow::userWaveConvertModeTransitioned, &MainWindow::audioModeTransitioned,
                            &MainWindow::parameterEditModeTransitioned,   &MainWindow::preferenceModeTransitioned};
    auto *stack = child<QStackedWidget>("stackedWidget");
    for (const Page &page : pages) {
        // Commands waiting at every level when the page changes.
        for (int round = 0; round < 2; ++round)
            for (int level = 0; level <= comm::CommandQueue::HighestLevel; ++level)
                m_comm->registerWaitCommand(100, comm::CommandQueue::Priority(level));
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (Signal s : all)
            spies.push_back(std::make_unique<QSignalSpy>(m_window.get(), s));
        QTest::mouseClick(child<QToolButton>(page.button), Qt::LeftButton);
        EXPECT_EQ(stack->currentWidget(), child<QWidget>(page.page));
        for (int level = 0; level <= comm::CommandQueue::HighestLevel; ++level)
            EXPECT_TRUE(m_comm->queue().isEmpty(unsigned(level))) << page.page << " level " << level;
        for (int i = 0; i < all.size(); ++i)
            EXPECT_EQ(spies[i]->count(), all[i] == page.signal ? 1 : 0) << page.page << " signal " << i;

        // The same button again: nothing.
        for (auto &spy : spies)
            spy->clear();
        QTest::mouseClick(child<QToolButton>(page.button), Qt::LeftButton);
        for (auto &spy : spies)
            EXPECT_EQ(spy->count(), 0) << page.page;
    }
}

TEST_F(MainWindowTest, ClosingWhileCommandsRunAsksExit)
{
    build();
    strip()->start(QStringLiteral("Sending Groove.ZAR"));
    strip()->setCommandCount(1, 3);
    ASSERT_TRUE(strip()->isVisible());
    m_boxes.answers = {QMessageBox::No};
    EXPECT_FALSE(m_window->close());
    ASSERT_EQ(m_boxes.shown.size(), 1);
    // The question says what runs and what exiting stops.
    EXPECT_EQ(m_boxes.shown[0].text,
              QStringLiteral("A transfer is running: Sending Groove.ZAR.\nExiting cancels it; 1 of its 3 items is "
                             "done, the other 2 are not transferred.\nExit?"));
    EXPECT_TRUE(m_window->isVisible());

    m_boxes.answers = {QMessageBox::Yes};
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(m_boxes.shown.size(), 2);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(MainWindowTest, OnlyANormalWindowStoresItsGeometryOnClose)
{
    const QRect stored(30, 40, 700, 500);
    etc::Settings::get()->m_windowGeometry = stored;
    etc::Settings::get()->m_windowGeometryStored = true;
    build();
    EXPECT_EQ(m_window->geometry(), stored) << "a stored geometry is where the window opens";
    m_window->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_window->isMaximized());
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(etc::Settings::get()->m_windowGeometry, stored);

    m_window->showNormal();
    m_window->setGeometry(50, 60, 710, 520);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(etc::Settings::get()->m_windowGeometry, m_window->geometry());
    EXPECT_NE(etc::Settings::get()->m_windowGeometry, stored);
}

// The start fills the categories, fills them again when the keyboard answers and
// announces the category once more; the lists that follow it load once.
TEST_F(MainWindowTest, TheStartLoadsTheListsOnce)
{
    m_window = std::make_unique<MainWindow>();
    QSignalSpy announced(categories(), &gui::DataCategoryComboBox::currentCategoryChanged);
    ASSERT_TRUE(zqtest::showMainWindowAndWaitForStart(*m_window));
    ASSERT_TRUE(m_window->isConnected());
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().at(0).value<data::const_DataCategory *>(), categories()->currentCategory());
    EXPECT_EQ(pcList()->dataCategory(), categories()->currentCategory());
    EXPECT_EQ(keyboardList()->dataCategory(), categories()->currentCategory());
}

// A file dragged from the computer list onto a keyboard row ends up in the keyboard;
// the strip counts 0/1, then 1/1, and hides; meanwhile no mode can be chosen.
TEST_F(MainWindowTest, FileDroppedOnTheKeyboardListIsSentWithProgress)
{
    build();
    ASSERT_TRUE(m_window->isConnected());
    // The selector announced its category at start-up and both lists follow it.
    ASSERT_TRUE(categories()->currentCategory());
    EXPECT_EQ(keyboardList()->dataCategory(), categories()->currentCategory());
    EXPECT_EQ(pcList()->dataCategory(), categories()->currentCategory());

    const data::DataCategory *arp = data::arpeggioDataCategory();
    const QString path = makeFile(arp, QStringLiteral("Groove.ZAR"), 'g');
    showCategory(arp);
    ASSERT_EQ(pcList()->model()->rowCount(), 1);
    pcList()->selectAll();
    std::unique_ptr<data::MimeData> payload(pcList()->createMimeData(pcList()->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(payload);

    struct Seen {
        int current, max;
        bool modesEnabled;
        bool backupEnabled, packageTransferEnabled;
    };
    QList<Seen> atStart, atFinish;
    auto *modes = child<QFrame>("frameModeChanger");
    auto *backup = child<QWidget>("pageBackup");
    auto *packageTransfer = child<QWidget>("pagePackageTransfer");
    const auto seen = [&] {
        return Seen{strip()->currentCount(), strip()->maxCount(), modes->isEnabled(), backup->isEnabled(),
                    packageTransfer->isEnabled()};
    };
    QObject::connect(keyboardList(), &gui::KeyboardTreeView::commandStarted, m_window.get(),
            [&] { atStart.append(seen()); });
    QObject::connect(keyboardList(), &gui::KeyboardTreeView::commandFinished, m_window.get(),
            [&] { atFinish.append(seen()); });
    QSignalSpy hided(strip(), &gui::CommandProgressIndicator::hided);

    const QPoint at = keyboardList()->visualRect(keyboardList()->model()->index(1, 1)).center();
    ASSERT_TRUE(dropOn(keyboardList(), at, payload.get()));
    QTRY_COMPARE_WITH_TIMEOUT(atFinish.size(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(hided.count(), 1, 60000);
    ASSERT_EQ(atStart.size(), 1);
    EXPECT_EQ(atStart[0].current, 0);
    EXPECT_EQ(atStart[0].max, 1);
    EXPECT_FALSE(atStart[0].modesEnabled);
    EXPECT_FALSE(atStart[0].backupEnabled);
    EXPECT_FALSE(atStart[0].packageTransferEnabled);
    EXPECT_EQ(atFinish[0].current, 1);
    EXPECT_EQ(atFinish[0].max, 1);
    EXPECT_FALSE(atFinish[0].modesEnabled);
    EXPECT_FALSE(atFinish[0].backupEnabled);
    EXPECT_FALSE(atFinish[0].packageTransferEnabled);
    EXPECT_TRUE(strip()->isHidden());
    EXPECT_TRUE(modes->isEnabled());
    EXPECT_TRUE(backup->isEnabled());
    EXPECT_TRUE(packageTransfer->isEnabled());

    auto file = arp->getFileFormatter().dynamicCast<file::ZqFile>();
    ASSERT_EQ(file->loadFromFile(path), file::AbstractFile::Error::None);
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    m_keyboard->waitIdle(60000);
    EXPECT_EQ(m_keyboard->areaData(PS::ArpeggioDir, PS::Store, quint32(first + 1)), file->body());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
}

// The lists scroll per pixel as the form builds them, so a rubber band that scrolls the
// list keeps the row it started on.
TEST_F(MainWindowTest, ARubberBandThatScrollsKeepsItsFirstRow)
{
    build();
    ASSERT_TRUE(m_window->isConnected());
    showCategory(data::arpeggioDataCategory());
    gui::KeyboardTreeView *list = keyboardList();
    QWidget *viewport = list->viewport();
    ASSERT_GT(list->model()->rowCount(), 40);
    const auto mouse = [viewport](QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    const auto topRow = [&] { return list->indexAt(QPoint(1, 1)).row(); };
    ASSERT_EQ(topRow(), 0);
    const QPoint press = list->visualRect(list->model()->index(2, 2)).center();
    mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    // Held below the bottom edge, the band scrolls the list row by row.
    const QPoint below(press.x(), viewport->height() + 4);
    for (int step = 0; step < 100 && topRow() < 10; ++step)
        mouse(QEvent::MouseMove, below, Qt::LeftButton);
    ASSERT_EQ(topRow(), 10);
    // Over the name column, so that the band covers selectable cells.
    const QPoint end = list->visualRect(list->model()->index(12, 1)).center();
    mouse(QEvent::MouseMove, end, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
    QList<int> rows;
    for (const QModelIndex &index : list->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QList<int> expected;
    for (int row = 2; row <= 12; ++row)
        expected.append(row);
    EXPECT_EQ(rows, expected);
}

TEST_F(MainWindowTest, KeyboardRowDraggedOntoTheComputerListBecomesAFile)
{
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    auto empty = arp->getFileFormatter().dynamicCast<file::ZqFile>();
    ASSERT_EQ(empty->load(arp->emptyData(0)), file::AbstractFile::Error::None);
    const QByteArray body(empty->body().size(), 'k');
    m_keyboard->setArea(PS::ArpeggioDir, PS::Store, quint32(first), body, QStringLiteral("Kept"));
    build();
    showCategory(arp);
    keyboardList()->selectionModel()->select(keyboardList()->model()->index(0, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<data::MimeData> payload(
        keyboardList()->createMimeData(keyboardList()->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(payload);
    QSignalSpy finished(pcList(), &gui::LocalTreeView::commandFinished);
    ASSERT_TRUE(dropOn(pcList(), QPoint(10, 10), payload.get()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    const QString created = m_dir.filePath(QStringLiteral("Kept") + arp->fileExtension());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(created), 60000);
    auto file = arp->getFileFormatter().dynamicCast<file::ZqFile>();
    ASSERT_EQ(file->loadFromFile(created), file::AbstractFile::Error::None);
    EXPECT_EQ(file->body(), body);
}

// A performance sent from the computer list is listed on the keyboard under the name
// its data carries, and comes back to the computer as a file of that name.
TEST_F(MainWindowTest, ASentFileIsListedAndReceivedUnderItsDataName)
{
    const data::DataCategory *performance = data::patchDataCategory();
    auto file = performance->getFileFormatter().dynamicCast<file::ZqFile>();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->load(performance->emptyData(0)), file::AbstractFile::Error::None);
    QByteArray body = file->body();
    ASSERT_GE(body.size(), 248);
    body.replace(232, 16, QByteArray("Night Drive     "));
    file->setBody(body);
    const QString sent = m_dir.filePath(QStringLiteral("upload") + performance->fileExtension());
    ASSERT_EQ(file->saveToFile(sent), file::AbstractFile::Error::None);
    build();
    ASSERT_TRUE(m_window->isConnected());
    showCategory(performance);

    pcList()->selectAll();
    std::unique_ptr<data::MimeData> upload(pcList()->createMimeData(pcList()->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(upload);
    QSignalSpy sentDone(keyboardList(), &gui::KeyboardTreeView::commandFinished);
    ASSERT_TRUE(dropOn(keyboardList(), keyboardList()->visualRect(keyboardList()->model()->index(2, 1)).center(),
                       upload.get()));
    QTRY_COMPARE_WITH_TIMEOUT(sentDone.count(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(keyboardList()->model()->index(2, 1).data().toString().trimmed(),
                              QStringLiteral("Night Drive"), 60000);

    keyboardList()->clearSelection();
    keyboardList()->selectionModel()->select(keyboardList()->model()->index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<data::MimeData> download(
        keyboardList()->createMimeData(keyboardList()->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(download);
    QSignalSpy received(pcList(), &gui::LocalTreeView::commandFinished);
    ASSERT_TRUE(dropOn(pcList(), QPoint(10, 10), download.get()));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 60000);
    const QString back = m_dir.filePath(QStringLiteral("Night Drive") + performance->fileExtension());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(back), 60000);
    auto again = performance->getFileFormatter().dynamicCast<file::ZqFile>();
    ASSERT_EQ(again->loadFromFile(back), file::AbstractFile::Error::None);
    EXPECT_EQ(again->body(), body);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
}

// The Backup page end to end: the keyboard picture dropped on the backup list and a click
// on the receive button each write a backup, the strip showing meanwhile and hiding after;
// the list shows the new files; a backup file dropped on the picture restores it.
TEST_F(MainWindowTest, BackupPageReceivesAndRestoresTheWholeKeyboard)
{
    const QByteArray original = fillKeyboard(11);
    build();
    ASSERT_TRUE(m_window->isConnected());
    enter("pageBackup");
    auto *backups = child<gui::PcTreeView>("pcBackupFileTreeView");
    auto *receive = child<gui::AllDataReceiveButton>("saveBackupPushButton");
    auto *restore = child<gui::AllDataSendButton>("loadBackupPushButton");
    auto *picture = child<gui::KeyboardEntiretyLabel>("backupDataKeyboardLabel");
    EXPECT_TRUE(picture->m_dragEnabled);
    auto *packageTransfer = qobject_cast<gui::PackageTransferPage *>(child<QWidget>("pagePackageTransfer"));
    ASSERT_TRUE(packageTransfer);
    packageTransfer->form();
    EXPECT_FALSE(child<gui::KeyboardEntiretyLabel>("packageDataKeyboardLabel")->m_dragEnabled)
        << "the Package Transfer picture does not drag";
    EXPECT_TRUE(rowNames(backups).isEmpty());

    QList<bool> stripShown;
    QObject::connect(receive, &gui::AbstractCommandButton::commandStarted, m_window.get(),
                     [&] { stripShown << strip()->isVisible(); });
    QSignalSpy received(receive, &gui::AbstractCommandButton::commandFinished);
    QSignalSpy hided(strip(), &gui::CommandProgressIndicator::hided);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd"));

    // The picture dragged onto the list.
    std::unique_ptr<QMimeData> payload(picture->createMimeData());
    ASSERT_TRUE(dropOn(backups, QPoint(10, 10), payload.get()));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 120000);
    QTRY_COMPARE_WITH_TIMEOUT(hided.count(), 1, 60000);
    EXPECT_TRUE(strip()->isHidden());
    const QString first = QStringLiteral("ZQ-M4_%1.ZAL").arg(today);
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(first)));
    QTRY_COMPARE_WITH_TIMEOUT(rowNames(backups), QStringList{first}, 60000);

    // The button.
    QTest::mouseClick(receive, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 120000);
    QTRY_COMPARE_WITH_TIMEOUT(hided.count(), 2, 60000);
    const QString second = QStringLiteral("ZQ-M4_%1(2).ZAL").arg(today);
    QTRY_COMPARE_WITH_TIMEOUT(rowNames(backups).size(), 2, 60000);
    EXPECT_TRUE(rowNames(backups).contains(second));
    EXPECT_EQ(stripShown, (QList<bool>{true, true}));
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();

    // Selecting one backup enables the restore button; two disable it.
    backups->selectAll();
    EXPECT_FALSE(restore->isEnabled());
    backups->clearSelection();
    backups->selectionModel()->select(backups->model()->index(rowNames(backups).indexOf(first), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(restore->isEnabled());
    EXPECT_EQ(restore->sendFilePath(), m_dir.filePath(first));

    // The first backup dropped on the picture restores it.
    m_keyboard->clearAllAreas();
    ASSERT_NE(keyboardStream(), original);
    m_boxes.answers = {QMessageBox::Yes};
    QSignalSpy restored(restore, &gui::AbstractCommandButton::commandFinished);
    data::MimeData file(backups);
    file.m_filePaths = {m_dir.filePath(first)};
    file.setUrls({QUrl::fromLocalFile(m_dir.filePath(first))});
    sendDrag(picture, DragStep::Enter, QPoint(5, 5), &file);
    ASSERT_TRUE(sendDrag(picture, DragStep::Move, QPoint(5, 5), &file));
    sendDrag(picture, DragStep::Drop, QPoint(5, 5), &file);
    QTRY_COMPARE_WITH_TIMEOUT(restored.count(), 1, 120000);
    QTRY_COMPARE_WITH_TIMEOUT(hided.count(), 3, 60000);
    m_keyboard->waitIdle(60000);
    ASSERT_EQ(m_boxes.shown.size(), 1) << m_boxes.texts().join('|').toStdString();
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Restore from \"%1\",\nSure?").arg(first));
    EXPECT_TRUE(keyboardStream() == original);
}

// A package assembled on the Package Edit page, saved, and sent from the Package Transfer
// page puts its entries on the keyboard; entering each page reloads its lists.
TEST_F(MainWindowTest, PackageBuiltOnTheEditPageIsSentFromTheTransferPage)
{
    build();
    ASSERT_TRUE(m_window->isConnected());
    // Entering the page the first time makes a new, empty package and fills the
    // selector, which reads that package, and the lists follow it.
    EXPECT_FALSE(m_window->findChild<QWidget *>(QStringLiteral("treeViewPackageContents")));
    enter("toolButtonPackageEdit");
    auto *overview = child<gui::DataPackageAllContentsTreeView>("treeViewPackageAllContents");
    EXPECT_EQ(child<QTabWidget>("tabWidgetPackage")->currentWidget(), child<QWidget>("tabPackageCurrent"));
    EXPECT_FALSE(packageEditor()->isModified());
    ASSERT_TRUE(packageCategories()->currentCategory());
    EXPECT_EQ(packageEditor()->category(), packageCategories()->currentCategory());

    // Entering the page again reloads the editor and its computer list: a file made
    // meanwhile shows up.
    const data::DataCategory *arp = data::arpeggioDataCategory();
    packageCategories()->setCurrentIndex(packageCategories()->findText(arp->name()));
    auto *pcFiles = child<gui::PcTreeView>("treeViewPackageEditPcFile");
    ASSERT_EQ(pcFiles->dataCategory(), arp);
    EXPECT_TRUE(rowNames(pcFiles).isEmpty());
    makeFile(arp, QStringLiteral("Early.ZAR"), 'e');
    enter("toolButtonTransfer");
    QSignalSpy editorReloaded(packageEditor(), &gui::DataPackageContentsTreeView::reloaded);
    enter("toolButtonPackageEdit");
    EXPECT_EQ(rowNames(pcFiles), QStringList{QStringLiteral("Early.ZAR")});
    EXPECT_GE(editorReloaded.count(), 1);
    EXPECT_EQ(packageEditor()->category(), arp);

    const int row = 2;
    const QString source = placeInPackage(arp, row, QStringLiteral("Groove.ZAR"), 'g');
    ASSERT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
    EXPECT_TRUE(packageEditor()->isModified());
    // The overview follows the editor.
    EXPECT_EQ(overview->itemModel()->findItems(QStringLiteral("Groove.ZAR"), Qt::MatchRecursive, 1).size(), 1);

    // Saved through the Save button under a name of the user's choice; the label names it.
    const QString package = m_dir.filePath(QStringLiteral("Set.ZPK"));
    {
        zqtest::SaveDialogAnswer answer{package};
        QTest::mouseClick(child<QToolButton>("toolButton_5"), Qt::LeftButton);
    }
    ASSERT_TRUE(QFileInfo::exists(package));
    EXPECT_FALSE(packageEditor()->isModified());
    // The User Wave Convert and check pages have a "label_5" of their own.
    EXPECT_EQ(child<QWidget>("pagePackageEdit")->findChild<QLabel *>(QStringLiteral("label_5"))->text(),
              QStringLiteral("Set.ZPK"));

    // Package Transfer: the list shows the package; selecting it arms the send button.
    enter("toolButtonPackageTransfer");
    auto *packages = child<gui::DataPackageFileTreeView>("dataPackageFileTreeView");
    ASSERT_EQ(rowNames(packages), QStringList{QStringLiteral("Set.ZPK")});
    auto *send = child<gui::PackageDataSendButton>("sendPackageButton");
    EXPECT_FALSE(send->isEnabled());
    packages->selectAll();
    ASSERT_TRUE(send->isEnabled());

    const int area = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp) + row;
    const QByteArray before = m_keyboard->areaData(PS::ArpeggioDir, PS::Store, quint32(area));
    QList<bool> stripShown;
    QObject::connect(send, &gui::AbstractCommandButton::commandStarted, m_window.get(),
                     [&] { stripShown << strip()->isVisible(); });
    QSignalSpy sent(send, &gui::AbstractCommandButton::commandFinished);
    QSignalSpy hided(strip(), &gui::CommandProgressIndicator::hided);
    m_boxes.answers = {QMessageBox::Yes};
    QTest::mouseClick(send, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sent.count(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(hided.count(), 1, 60000);
    m_keyboard->waitIdle(60000);
    ASSERT_EQ(m_boxes.shown.size(), 1) << m_boxes.texts().join('|').toStdString();
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Send Package \"Set.ZPK\",\nSure?"));
    EXPECT_EQ(stripShown, QList<bool>{true});
    auto file = arp->getFileFormatter().dynamicCast<file::ZqFile>();
    ASSERT_EQ(file->loadFromFile(source), file::AbstractFile::Error::None);
    EXPECT_TRUE(m_keyboard->areaData(PS::ArpeggioDir, PS::Store, quint32(area)) == file->body());
    EXPECT_NE(before, file->body());

    // The same package dropped on the page's keyboard picture is sent again.
    m_boxes.answers = {QMessageBox::Yes};
    data::MimeData payload(packages);
    payload.m_filePaths = {package};
    payload.setUrls({QUrl::fromLocalFile(package)});
    auto *picture = child<gui::KeyboardEntiretyLabel>("packageDataKeyboardLabel");
    sendDrag(picture, DragStep::Enter, QPoint(5, 5), &payload);
    ASSERT_TRUE(sendDrag(picture, DragStep::Move, QPoint(5, 5), &payload));
    sendDrag(picture, DragStep::Drop, QPoint(5, 5), &payload);
    QTRY_COMPARE_WITH_TIMEOUT(sent.count(), 2, 60000);
    EXPECT_EQ(m_boxes.shown.size(), 2);
}

// A package row dragged from the editor onto the page's computer list is written there as
// a file of its own; a file deleted or renamed there refreshes the editor.
TEST_F(MainWindowTest, PackageEntryDraggedOntoTheComputerListIsExtracted)
{
    build();
    enter("toolButtonPackageEdit");
    const data::DataCategory *arp = data::arpeggioDataCategory();
    const QString source = placeInPackage(arp, 0, QStringLiteral("Kept.ZAR"), 'k');
    {
        zqtest::SaveDialogAnswer answer{m_dir.filePath(QStringLiteral("Set.ZPK"))};
        ASSERT_TRUE(packageEditor()->save());
    }
    // The saved package holds the entry's bytes; the original file goes.
    ASSERT_TRUE(QFile::remove(source));
    auto *pcFiles = child<gui::PcTreeView>("treeViewPackageEditPcFile");
    pcFiles->reload();
    ASSERT_TRUE(rowNames(pcFiles).isEmpty());
    packageEditor()->selectionModel()->select(packageEditor()->model()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<data::MimeData> payload(
        packageEditor()->createMimeData(packageEditor()->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(payload);
    ASSERT_TRUE(dropOn(pcFiles, QPoint(10, 10), payload.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(rowNames(pcFiles), QStringList{QStringLiteral("Kept.ZAR")})
        << m_boxes.texts().join('|').toStdString();

    // The list announces a deleted or renamed file; the editor re-reads its rows.
    QSignalSpy editorReloaded(packageEditor(), &gui::DataPackageContentsTreeView::reloaded);
    emit pcFiles->fileDeleted();
    emit pcFiles->fileRenamed();
    EXPECT_EQ(editorReloaded.count(), 2);
}

// Closing with a changed package asks first; Cancel keeps the window open and stores
// nothing, No closes without saving.
TEST_F(MainWindowTest, ClosingWithAChangedPackageAsksFirst)
{
    const QRect stored(30, 40, 700, 500);
    etc::Settings::get()->m_windowGeometry = stored;
    build();
    enter("toolButtonPackageEdit");
    placeInPackage(data::arpeggioDataCategory(), 0, QStringLiteral("Groove.ZAR"), 'g');
    ASSERT_TRUE(packageEditor()->isModified());
    m_window->setGeometry(60, 70, 720, 530);
    QCoreApplication::processEvents();

    m_boxes.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(m_window->close());
    ASSERT_EQ(m_boxes.shown.size(), 1);
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Package Data has Changed.\nSave Changes?"));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(etc::Settings::get()->m_windowGeometry, stored);

    m_boxes.answers = {QMessageBox::No};
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(m_boxes.shown.size(), 2);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_NE(etc::Settings::get()->m_windowGeometry, stored);
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("*.ZPK")}, QDir::Files).isEmpty());
}

// A reload button reloads its page's lists first and then re-checks a connected keyboard
// (or makes one attempt when disconnected); entering the page reloads only.
TEST_F(MainWindowTest, ReloadButtonReloadsThenChecksTheConnection)
{
    for (const bool connected : {true, false}) {
        if (!connected)
            unplug();
        build();
        ASSERT_EQ(m_window->isConnected(), connected);
        QStringList order;
        QObject::connect(categories(), &gui::DataCategoryComboBox::currentCategoryChanged, m_window.get(),
                [&] { order << QStringLiteral("reload"); });
        QObject::connect(m_window->supervisor(), &gui::ConnectionSupervisor::modelNameRead, m_window.get(),
                [&] { order << QStringLiteral("check"); });
        QObject::connect(m_window->supervisor(), &gui::ConnectionSupervisor::attemptStarted, m_window.get(),
                [&] { order << QStringLiteral("attempt"); });
        QTest::mouseClick(child<gui::ReloadButton>("transferReloadButton"), Qt::LeftButton);
        ASSERT_FALSE(order.isEmpty());
        EXPECT_EQ(order.first(), QStringLiteral("reload")) << order.join(',').toStdString();
        EXPECT_EQ(order.value(1), connected ? QStringLiteral("check") : QStringLiteral("attempt"))
            << order.join(',').toStdString();
        EXPECT_EQ(m_window->isConnected(), connected);

        // Entering the page by its button reloads the lists without touching the connection.
        QTest::mouseClick(child<QToolButton>("toolButtonPreference"), Qt::LeftButton);
        order.clear();
        QTest::mouseClick(child<QToolButton>("toolButtonTransfer"), Qt::LeftButton);
        EXPECT_EQ(order, QStringList{QStringLiteral("reload")});
        m_window.reset();
    }
}

// A connected keyboard that is gone when it is checked again (its cable pulled, or the
// reload button pressed) leaves the window disconnected.
TEST_F(MainWindowTest, AKeyboardGoneAtTheRecheckEndsDisconnected)
{
    for (const bool byReloadButton : {false, true}) {
        SCOPED_TRACE(byReloadButton ? "reload button" : "unplugged");
        build();
        ASSERT_TRUE(m_window->isConnected());
        // One page made before the keyboard goes, one after: both show it gone.
        enter("pageBackup");
        enter("toolButtonTransfer");
        QSignalSpy failed(m_window.get(), &MainWindow::midiDeviceConnectionFailed);
        if (byReloadButton) {
            // Still plugged, but it no longer answers.
            m_comm->setReplyTimeout(100);
            kyv::vyro::midi::sim::SimFault silent;
            silent.kind = kyv::vyro::midi::sim::SimFault::NoAnswer;
            silent.count = 1000;
            m_keyboard->injectFault(silent);
            QTest::mouseClick(child<gui::ReloadButton>("transferReloadButton"), Qt::LeftButton);
        } else {
            unplug();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isConnected(), 60000);
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(m_window->windowTitle(), QStringLiteral("VALKO Brenvo for ZQ-M4 <Disconnected>"));
        enter("toolButtonPackageTransfer");
        for (const char *name : {"labelKeyboardName", "labelBackupKeyboardName", "labelPackageKeyboardName"})
            EXPECT_EQ(label(name), QStringLiteral("<Disconnected>")) << name;
        for (const char *name : {"widgetTransferKeyboard", "widgetBackupKeyboard", "widgetBackupSendReceive",
                                 "widgetPackageTransferKeyboard", "widgetPackageTransferSend"})
            EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
        m_window.reset();
        m_keyboard->clearFaults();
        m_comm->setReplyTimeout(4000);
        plug();
    }
}

// A keyboard that is MIDI sync master does not connect; the message about it comes once,
// after the splash has closed.
TEST_F(MainWindowTest, ASyncMasterKeyboardIsReportedAfterTheSplash)
{
    m_keyboard->setSyncMaster(true);
    build();
    EXPECT_FALSE(m_window->isConnected());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("VALKO Brenvo for ZQ-M4 <Disconnected>"));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_boxes.shown.size(), 1) << m_boxes.texts().join('|').toStdString();
    EXPECT_EQ(m_boxes.shown[0].text, gui::MessageDialog::errorText(11, QVariant()));
    EXPECT_TRUE(m_boxes.shown[0].text.startsWith(QStringLiteral("MIDI Sync Mode Error")));

    // Once the keyboard is slave again, the reload button connects without a message.
    m_keyboard->setSyncMaster(false);
    m_boxes.shown.clear();
    QTest::mouseClick(child<gui::ReloadButton>("transferReloadButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), 60000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.shown.isEmpty()) << m_boxes.texts().join('|').toStdString();
}

// Messages the keyboard's output refuses (edits that look made) are said once, and again
// only after messages reached it meanwhile.
TEST_F(MainWindowTest, EditsNotReachingTheKeyboardAreSaidOnce)
{
    const int delay = MainWindow::s_refusalNoticeDelay;
    MainWindow::s_refusalNoticeDelay = 20;
    build();
    ASSERT_TRUE(m_window->isConnected());
    midi::DeviceHandler *handler = m_comm->deviceHandler();
    const QByteArray edit = QByteArray::fromHex("b07905");
    const QString told = QStringLiteral("Edits are not reaching the keyboard");
    const auto toldCount = [&] {
        QCoreApplication::processEvents();
        int n = 0;
        for (const QString &text : m_boxes.texts())
            n += text.startsWith(told) ? 1 : 0;
        return n;
    };
    m_backend->setRefusing(m_keyboard, true);
    EXPECT_FALSE(handler->send(edit));
    EXPECT_FALSE(handler->send(edit));
    QTRY_COMPARE_WITH_TIMEOUT(toldCount(), 1, 60000);
    EXPECT_FALSE(handler->send(edit));
    QTest::qWait(60);
    EXPECT_EQ(toldCount(), 1);

    m_backend->setRefusing(m_keyboard, false);
    EXPECT_TRUE(handler->send(edit));
    QTest::qWait(60);
    EXPECT_EQ(toldCount(), 1);
    m_backend->setRefusing(m_keyboard, true);
    EXPECT_FALSE(handler->send(edit));
    QTRY_COMPARE_WITH_TIMEOUT(toldCount(), 2, 60000);
    m_backend->setRefusing(m_keyboard, false);
    EXPECT_TRUE(handler->send(edit));
    MainWindow::s_refusalNoticeDelay = delay;
}

// Parameter Edit's detached windows are shown while its page is the mode and hidden
// in every other mode.
TEST_F(MainWindowTest, ParameterEditWindowsFollowTheMode)
{
    unplug();
    build();
    auto *editor = child<kyv::ped::gui::ParameterEditorRootWidget>("pageParameterEditor");
    EXPECT_FALSE(editor->detachedWindowsVisible());
    for (const char *button : {"toolButtonParameterEdit", "toolButtonPreference", "toolButtonParameterEdit",
                               "toolButtonPackageEdit", "toolButtonParameterEdit", "toolButtonTransfer"}) {
        enter(button);
        EXPECT_EQ(editor->detachedWindowsVisible(), QByteArray(button) == "toolButtonParameterEdit") << button;
    }
}

// Without any MIDI system the window starts disconnected and the preference page names
// the reason.
TEST_F(MainWindowTest, MissingMidiSystemIsNamedOnThePreferencePage)
{
    unplug();
    MainWindow::setMidiUnavailableReason(QStringLiteral("No ALSA sequencer (/dev/snd/seq)"));
    build();
    EXPECT_FALSE(m_window->isConnected());
    EXPECT_TRUE(child<gui::PreferenceWidget>("pagePreference")->stateText().contains("No ALSA sequencer"));
    // Where the musician is: under the keyboard's name on the Transfer page, and in the
    // communication message of any page (the Parameter Edit mode's).
    EXPECT_EQ(label("labelKeyboardName"), QStringLiteral("<Disconnected>"));
    auto *reason = child<QLabel>("labelMidiUnavailable");
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), QStringLiteral("No ALSA sequencer (/dev/snd/seq)"));
    gui::MessageDialog::request(1, QVariant());
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.shown.size(), 1, 60000);
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Communication Error\nNo ALSA sequencer (/dev/snd/seq)"));
    MainWindow::setMidiUnavailableReason(QString());
}

struct InsideCase {
    QRect frame;
    QPoint expected;
};

// The available area is 1000 x 700 at (0, 20) (a panel above).
TEST(MoveToInsideOfScreen, PullsFramesBackIntoTheArea)
{
    const QRect area(0, 20, 1000, 700);
    const QList<InsideCase> cases{
        {QRect(100, 100, 400, 300), QPoint(100, 100)},    // inside: unchanged
        {QRect(900, 600, 400, 300), QPoint(600, 420)},    // off right and bottom: pulled back
        {QRect(-50, 0, 400, 300), QPoint(0, 20)},         // off left and top
        {QRect(300, 300, 1400, 900), QPoint(0, 20)},      // too large: the area's top-left
        {QRect(2000, 2000, 200, 100), QPoint(800, 620)},  // wholly outside
    };
    for (const InsideCase &c : cases)
        EXPECT_EQ(MainWindow::insidePosition(c.frame, area), c.expected)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x" << c.frame.height();
}

TEST_F(MainWindowTest, MovesAWindowInsideTheScreen)
{
    build();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget far;
    far.setGeometry(available.right() + 500, available.bottom() + 500, 200, 100);
    m_window->moveToInsideOfScreen(&far);
    EXPECT_TRUE(available.contains(far.frameGeometry())) << far.x() << "," << far.y();
    QWidget huge;
    huge.setGeometry(available.x() + 40, available.y() + 40, available.width() * 2, available.height() * 2);
    m_window->moveToInsideOfScreen(&huge);
    EXPECT_EQ(huge.frameGeometry().topLeft(), available.topLeft());
}

}  // namespace

// The MF-Key tab's keys scroll with the page while the page scrolls (the smallest
// window), and in their own area while it does not (the default window): never a scroll
// bar inside a scrolling page, where it would lie outside the part that is seen.
TEST_F(MainWindowTest, TheMfKeysNeverScrollInsideAScrollingPage)
{
    unplug();
    build();
    enter("toolButtonParameterEdit");
    auto *editor = child<kyv::ped::gui::ParameterEditorRootWidget>("pageParameterEditor");
    QTabWidget *performance = nullptr;
    for (QTabWidget *tabs : editor->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QStringLiteral("MF-Key")) {
                performance = tabs;
                tabs->setCurrentIndex(i);
            }
        }
    }
    ASSERT_TRUE(performance);
    auto *scroll = child<QScrollArea>("pageScrollArea");
    struct Case {
        QSize window;
        bool pageScrolls;
    };
    for (const Case &c : {Case{m_window->minimumSize(), true}, Case{MainWindow::defaultSize(), false},
                          Case{m_window->minimumSize(), true}}) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
        m_window->resize(c.window);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        auto *keys = performance->currentWidget()->findChild<QScrollArea *>(QStringLiteral("unitBase"));
        ASSERT_TRUE(keys);
        ASSERT_TRUE(keys->isVisible());
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible() || scroll->horizontalScrollBar()->isVisible(),
                  c.pageScrolls);
        if (c.pageScrolls) {
            EXPECT_FALSE(keys->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(keys->verticalScrollBar()->isVisible());
        } else {
            EXPECT_EQ(cutControls(m_window.get()).join(QStringLiteral("; ")).toStdString(), "");
        }
    }
}
