#include "toneeditor/shell/editorformbase.h"

#include "ui_editorformbase.h"

#include "toneeditor/shell/besidewindow.h"
#include "toneeditor/shell/editormenu.h"
#include "toneeditor/shell/editoroutputs.h"
#include "toneeditor/shell/editorquestions.h"
#include "toneeditor/shell/editortransfers.h"
#include "toneeditor/shell/pagescrollarea.h"

#include "editor/editorwidgetbase.h"
#include "editor/errorlogform.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatacontainerguards.h"
#include "toneeditor/shell/unsavedfilecheckform.h"
#include "ui/messagedialog.h"
#include "ui/modaldialogrunner.h"
#include "ui/waitingnotifierwindow.h"
#include "ui/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsDataList;
using kyv::ted::data::Settings;
using kyv::vyro::gui::ModalDialogRunner;
using kyv::vyro::gui::WaitingNotifierWindow;

namespace {

// A text typed into the focused field of the window or of one of its page's open
// sub-windows (an envelope, a wave split) and not confirmed with Return yet (a name, a
// fader's number) is taken as Return takes it, so that it is not lost.
void editorFormTakeTypedText(QWidget *window)
{
    QList<QWidget *> windows{window};
    for (QWidget *child : window->findChildren<QWidget *>())
        if (child->isWindow() && child->isVisible())
            windows.append(child);
    for (QWidget *shown : windows) {
        auto *edit = qobject_cast<QLineEdit *>(shown->focusWidget());
        if (!edit || !edit->isModified() || edit->isReadOnly() || !edit->isEnabled())
            continue;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
    }
}

}  // namespace

EditorFormBase::EditorFormBase(Category category, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::EditorFormBase>())
    , m_category(category)
    , m_files(category, std::bind_front(&EditorFormBase::tellFileProblem, this))
    , m_unsaved(std::bind_front(&EditorFormBase::tellFileProblem, this))
{
    m_psData = new PsDataContainer(category, this);
    m_ui->setupUi(this);
    m_ui->psListLockedLabel->hide();
    // A wider window widens the page, not the list.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);
    createMenu();

    connect(&m_unsaved, &UnsavedEditBuffer::added, this, [this](const QString &baseName) {
        m_ui->psTreeWidget->changeState(baseName, PsFileState(PsFileState::Modified));
    });
    connect(&m_unsaved, &UnsavedEditBuffer::written, this, &EditorFormBase::unsavedFileWritten);

    connect(m_ui->psTreeWidget, &QTreeWidget::itemSelectionChanged, this,
            &EditorFormBase::loadSelectedPsFiles);
    connect(m_ui->searchLineEdit, &QLineEdit::textChanged, m_ui->psTreeWidget,
            &PsListTreeWidget::changeItemVisibleByName);
    connect(m_ui->memTypeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EditorFormBase::reloadPsList);
    connect(m_psData, &PsDataContainer::loaded, this, &EditorFormBase::setPsDataToWidget);
    connect(m_psData, qOverload<>(&PsDataContainer::changed), this,
            qOverload<>(&EditorFormBase::setPsDataToUnsavedBuffer));
}

EditorFormBase::~EditorFormBase()
{
    // The page first: it may still look at the container, which was made before it.
    delete m_editorWidget;
    m_editorWidget = nullptr;
    m_psData->linkedContainers().clear();
    m_linkedPsDataList.clear();
}

// --- hosting ---

void EditorFormBase::setWidget(EditorWidgetBase *widget)
{
    if (!widget)
        return;
    connect(widget, &EditorWidgetBase::otherEditorRequired, this, &EditorFormBase::otherEditorRequired);
    m_editorWidget = widget;
    PageScrollArea::host(m_ui->widget, widget);
    setPsDataToWidget();
    try {
        widget->reloadListItems();
        widget->initialize();
    } catch (...) {
        reportError(QStringLiteral("Failed to Initialize the Page"));
    }
    PageScrollArea::keepSize(widget);
}

void EditorFormBase::initialize()
{
    setWindowTitle(PS::PsUtility::categoryInfo(m_category).name + QStringLiteral(" Editor"));
    {
        const QSignalBlocker quiet(m_ui->memTypeComboBox);
        m_ui->memTypeComboBox->setCurrentIndex(0);
    }
    // The host shows the window after this: what the first row's file gives the user to
    // know is told over the window once it shows, not in a box of its own before it.
    m_files.holdNotes();
    rebuildPsList(false);
    m_files.releaseNotes();
    // The window is up: from now on a set is shown because the user asked for it.
    m_started = true;
    if (isVisible())
        tellLoadNotes();
    else
        m_notesAfterShow = m_files.takeNotes();
}

void EditorFormBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_notesAfterShow.isEmpty())
        return;
    // Told once the window manager placed the window, so that the warning opens over it.
    vyro::gui::whenWindowPlaced(this, this, [this] {
        const QString text = std::exchange(m_notesAfterShow, QString());
        if (!text.isEmpty())
            warn(text);
    });
}

void EditorFormBase::unlockPsData()
{
    m_psData->unlock();
}

// --- settings ---

QVariant EditorFormBase::setting(Settings::PsDataType::E kind) const
{
    if (!Settings::s_current)
        return QVariant();
    return (*Settings::s_current)[Settings::generatePsDataKey(m_category, kind)];
}

QString EditorFormBase::getPsFileDir() const
{
    return m_files.folder();
}

QString EditorFormBase::getListPath() const
{
    return setting(memTypeComboBoxIndexToListPathDataType(m_ui->memTypeComboBox->currentIndex())).toString();
}

QString EditorFormBase::getPsFileFullPath(const QString &baseName) const
{
    return m_files.filePath(baseName);
}

// --- list and selection ---

void EditorFormBase::reloadPsList()
{
    // The other list, or the list written again: its first row's set is shown as one
    // keyboard wait (see loadSelectedPsFiles()).
    const WaitingNotifierWindow keyboardWait;
    rebuildPsList(true);
}

void EditorFormBase::rebuildPsList(bool userActed)
{
    m_psList.names().clear();
    m_ui->psTreeWidget->clear();

    const QString listPath = getListPath();
    const PsFileStore::Listing listing = m_files.readList(
        m_psList, listPath, memTypeComboBoxIndexToPsNumberDataType(m_ui->memTypeComboBox->currentIndex()));
    m_ui->psListLockedLabel->setVisible(listing.readOnly);
    m_createAction->setEnabled(!listing.readOnly);
    m_importAction->setEnabled(!listing.readOnly);

    if (listing.rows == 0) {
        m_ui->psTreeWidget->clear();
        m_ui->widget->setEnabled(false);
        return;
    }

    QHash<QString, PsFileState> states;
    for (const QString &name : m_unsaved.names())
        states.insert(name, PsFileState(PsFileState::Modified));
    m_ui->psTreeWidget->reload(m_psList.names(), states);
    m_ui->psTreeWidget->setCurrentItem(m_ui->psTreeWidget->topLevelItem(0));
    m_ui->widget->setEnabled(true);
    m_files.writeMissingList(m_psList, listPath, userActed);
}

void EditorFormBase::reloadListItems()
{
    const WaitingNotifierWindow keyboardWait;
    rebuildPsList(true);
    if (m_editorWidget) {
        try {
            m_editorWidget->reloadListItems();
        } catch (...) {
            reportError(QStringLiteral("Failed to Reload the List Items"));
        }
    }
}

void EditorFormBase::selectPsFile(int row)
{
    m_ui->searchLineEdit->clear();
    if (QTreeWidgetItem *item = m_ui->psTreeWidget->topLevelItem(row))
        m_ui->psTreeWidget->setCurrentItem(item);
}

void EditorFormBase::selectPsFile(const QString &baseName)
{
    const qsizetype row = m_psList.names().indexOf(baseName);
    if (row >= 0)
        selectPsFile(int(row));
}

void EditorFormBase::selectPsFileInAnyList(const QString &baseName)
{
    // A list of no sets shows no rows, whatever its file names.
    const auto listed = [this, &baseName] {
        return m_ui->psTreeWidget->topLevelItemCount() > 0 && m_psList.names().contains(baseName);
    };
    if (!listed()) {
        // A set asked for by name may be on the other list; a category without Preset
        // sets keeps all of them on the User list.
        const int shown = m_ui->memTypeComboBox->currentIndex();
        m_ui->memTypeComboBox->setCurrentIndex(1 - shown);
        if (!listed())
            m_ui->memTypeComboBox->setCurrentIndex(shown);
    }
    selectPsFile(baseName);
}

void EditorFormBase::testAllPsFileLoading()
{
    for (int row = 0; row < m_ui->psTreeWidget->topLevelItemCount(); ++row)
        selectPsFile(row);
}

QString EditorFormBase::getCurrentPsName() const
{
    const QTreeWidgetItem *item = m_ui->psTreeWidget->currentItem();
    return item ? item->text(1) : QString();
}

QStringList EditorFormBase::getBaseNameList() const
{
    return m_psList.names();
}

// --- loading ---

bool EditorFormBase::loadPsFile(const QString &baseName, PsDataContainer *container)
{
    if (container)
        m_unsaved.flush(baseName);
    const PsFileStore::Reading reading =
        m_files.load(container, baseName, m_unsaved.path(baseName),
                     memTypeComboBoxTextToMemType(m_ui->memTypeComboBox->currentText()),
                     m_ui->psTreeWidget->currentIndex().row());
    keepReading(baseName, container, reading);
    return reading.read;
}

void EditorFormBase::keepReading(const QString &baseName, PsDataContainer *container,
                                 const PsFileStore::Reading &reading)
{
    if (!reading.fitted)
        return;
    if (container == m_psData)
        setPsDataToWidget();
    // The set now differs from its file: kept as an edit, so that it is saved as shown.
    m_unsaved.edit(baseName, container);
}

void EditorFormBase::tellLoadNotes()
{
    const QString text = m_files.takeNotes();
    if (!text.isEmpty())
        warn(text);
}

bool EditorFormBase::loadPsFile()
{
    const QString name = getCurrentPsName();
    // A row that names a file is read into an unlocked container, as any set that is shown;
    // an empty slot leaves the container as it is, a set or none.
    const bool namesFile = isUsablePsBaseName(name);
    if (namesFile)
        holdNoSet(false);
    const bool loaded = loadPsFile(name, m_psData);
    if (namesFile && !loaded) {
        // The container was emptied: the page shows that, under the lock, and not the
        // values of the row shown before, which are not this row's.
        holdNoSet(true);
        setPsDataToWidget();
    }
    if (m_editorWidget)
        m_editorWidget->setEnabled(loaded);
    tellLoadNotes();
    return loaded;
}

void EditorFormBase::holdNoSet(bool none)
{
    if (none == m_noSet)
        return;
    m_noSet = none;
    if (none)
        m_psData->lock();
    else
        m_psData->unlock();
    for (QAction *action : std::as_const(m_setActions))
        action->setEnabled(!none);
}

void EditorFormBase::keepReceivedSet()
{
    if (m_unsaved.contains(getCurrentPsName())) {
        loadPsFile();
        return;
    }
    holdNoSet(true);
    setPsDataToWidget();
}

void EditorFormBase::loadSelectedPsFiles()
{
    // A page may ask the keyboard to show a set (the DSP page what part 1 plays, the
    // sampled-tone page the tone's wave, the performance page a user area's name): once
    // the window is up, the rows the user chose are shown as one keyboard wait, so the
    // windows answer the window system meanwhile and what the user clicks or types during
    // it is refused instead of carried out afterwards. The first row the window shows as
    // it starts waits for nothing.
    std::optional<WaitingNotifierWindow> keyboardWait;
    if (m_started)
        keyboardWait.emplace();

    // What the rows shown so far still owe their temporary files goes to the writer
    // before their containers go; a set loaded below waits for its own file only.
    m_unsaved.handOver();
    m_psData->linkedContainers().clear();
    m_linkedPsDataList.clear();

    // What the files loaded here hold that the user should know is told once, at the end.
    m_files.holdNotes();
    loadPsFile();

    const QString current = getCurrentPsName();
    for (const QTreeWidgetItem *item : m_ui->psTreeWidget->selectedItems()) {
        const QString name = item->text(1);
        if (name == current)
            continue;
        QSharedPointer<PsDataContainer> linked(new PsDataContainer(m_category));
        if (!loadPsFile(name, linked.data()))
            continue;
        linked->unlock();
        m_linkedPsDataList.append(linked);
        connect(linked.data(), qOverload<QString>(&PsDataContainer::changed), this,
                qOverload<const QString &>(&EditorFormBase::setPsDataToUnsavedBuffer));
        m_psData->linkedContainers().append(linked.data());
    }
    m_files.releaseNotes();
    // Told once the wait is over.
    keyboardWait.reset();
    tellLoadNotes();
}

void EditorFormBase::setPsDataToWidget()
{
    if (!m_editorWidget)
        return;
    try {
        m_editorWidget->setPsData(m_psData);
    } catch (...) {
        reportError(QStringLiteral("Failed to Show the Values of ") + m_psData->name());
    }
}

// --- unsaved buffer ---

void EditorFormBase::setPsDataToUnsavedBuffer(const QString &baseName)
{
    auto *source = qobject_cast<PsDataContainer *>(sender());
    m_unsaved.edit(baseName, source ? source : m_psData);
}

void EditorFormBase::setPsDataToUnsavedBuffer()
{
    m_unsaved.edit(getCurrentPsName(), m_psData);
}

void EditorFormBase::flushUnsavedBuffer()
{
    m_unsaved.flushAll();
}

void EditorFormBase::removeFromUnsavedBuffer(const QString &baseName)
{
    m_unsaved.remove(baseName);
    m_ui->psTreeWidget->changeState(baseName, PsFileState(PsFileState::Plain));
}

QStringList EditorFormBase::unsavedFileList() const
{
    return m_unsaved.names();
}

QString EditorFormBase::unsavedFilePath(const QString &baseName) const
{
    return m_unsaved.path(baseName);
}

void EditorFormBase::saveUnsavedFile(const QString &baseName)
{
    QByteArray bytes;
    if (isUsablePsBaseName(baseName) && m_unsaved.read(baseName, bytes) && m_files.saveBytes(baseName, bytes))
        removeFromUnsavedBuffer(baseName);
}

void EditorFormBase::tellFileProblem(const QString &incident, const QString &unwritten)
{
    reportError(incident);
    if (!unwritten.isEmpty())
        showWriteError(unwritten);
}

// --- view and undo ---

void EditorFormBase::changePartsViewMode()
{
    m_partsViewMode = !m_partsViewMode;
    if (m_editorWidget)
        m_editorWidget->setPartsViewMode(m_partsViewMode);
}

void EditorFormBase::undoCurrentData()
{
    // The steps kept are those of the set loaded last, not of a row without a set.
    if (!m_editorWidget || m_noSet)
        return;
    try {
        m_editorWidget->undoCurrentData();
    } catch (...) {
        reportError(QStringLiteral("Failed to Undo"));
    }
}

void EditorFormBase::redoCurrentData()
{
    if (!m_editorWidget || m_noSet)
        return;
    try {
        m_editorWidget->redoCurrentData();
    } catch (...) {
        reportError(QStringLiteral("Failed to Redo"));
    }
}

// --- questions ---

QString EditorFormBase::getNewPsName(const QString &caption)
{
    for (;;) {
        EditorFormNameDialog question(this, caption, QStringLiteral("File Name"));
        const bool ok = ModalDialogRunner::run(question) == QDialog::Accepted;
        const QString name = ok ? question.textValue() : QString();
        if (!ok || name.isEmpty())
            return QString();
        const QString problem = m_files.newNameProblem(name);
        if (problem.isEmpty())
            return name;
        warn(problem);
    }
}

QString EditorFormBase::getOpenFilePath(const QString &caption)
{
    const QString filter = QStringLiteral("ps files (*.%1);;all files (*.*)")
                               .arg(PS::PsUtility::categoryInfo(m_category).name.toLower());
    return EditorFormOpenDialog(this, caption, getPsFileDir(), filter).ask();
}

void EditorFormBase::warn(const QString &text)
{
    EditorFormWarningBox box(this, QStringLiteral("warning"), text);
    const vyro::gui::KeepOverWindow keepOver(&box, this);
    ModalDialogRunner::run(box);
}

// --- set files ---

int EditorFormBase::currentRow() const
{
    QTreeWidgetItem *item = m_ui->psTreeWidget->currentItem();
    const int row = item ? m_ui->psTreeWidget->indexOfTopLevelItem(item) : -1;
    return row >= 0 && row < m_psList.names().size() ? row : -1;
}

QString EditorFormBase::currentFileName() const
{
    const QString name = getCurrentPsName();
    return currentRow() >= 0 && isUsablePsBaseName(name) ? name : QString();
}

bool EditorFormBase::writePsFile(const QString &baseName)
{
    if (!m_files.save(*m_psData, baseName))
        return false;
    removeFromUnsavedBuffer(baseName);
    return true;
}

bool EditorFormBase::savePsFile(const QString &baseName)
{
    if (baseName.isEmpty())
        return false;
    if (writePsFile(baseName))
        return true;
    if (isUsablePsBaseName(baseName))
        saveToOtherPsFile();
    return false;
}

bool EditorFormBase::registerPsList(const QString &baseName)
{
    const int row = currentRow();
    if (!m_files.list(m_psList, row, baseName, getListPath()))
        return false;
    // The list shown again, then the row's set: one keyboard wait.
    const WaitingNotifierWindow keyboardWait;
    reloadPsList();
    selectPsFile(row);
    return true;
}

bool EditorFormBase::newFileRowReady()
{
    if (currentRow() >= 0)
        return true;
    warn(m_files.noRowText(memTypeComboBoxIndexToPsNumberDataType(m_ui->memTypeComboBox->currentIndex()),
                           m_ui->memTypeComboBox->currentText(), m_ui->psTreeWidget->topLevelItemCount()));
    return false;
}

void EditorFormBase::createPsFile()
{
    if (!newFileRowReady())
        return;
    const QString name = getNewPsName(QStringLiteral("Input New Ps Name"));
    if (name.isEmpty())
        return;
    // The new set, or the row's own again, is shown as one keyboard wait.
    const WaitingNotifierWindow keyboardWait;
    // What the current row still owes its temporary file, before its values go.
    m_unsaved.handOver();
    m_psData->clear(false);
    // Not created or not listed: the row shows its own file again.
    if (!writePsFile(name) || !registerPsList(name))
        loadPsFile();
}

void EditorFormBase::importPsFile()
{
    if (newFileRowReady())
        importPsFile(getOpenFilePath(QStringLiteral("Select Import File")));
}

void EditorFormBase::importPsFile(const QString &filePath)
{
    const int row = currentRow();
    if (filePath.isEmpty() || row < 0 || m_psList.isMarked())
        return;
    bool noValues = false;
    const PsFileStore::Import imported = m_files.import(
        filePath, memTypeComboBoxTextToMemType(m_ui->memTypeComboBox->currentText()), row,
        [this](const QString &name, const QString &fileName, bool differs) {
            return (!differs && !m_unsaved.contains(name)) ||
                vyro::gui::MessageDialog::confirmOverwrite(fileName);
        },
        &noValues);
    const QFileInfo source(filePath);
    if (noValues)
        warn(source.fileName() + QStringLiteral(" holds no set values; nothing was imported."));
    // The edits of the file replaced went with it.
    if (imported == PsFileStore::Import::Saved)
        removeFromUnsavedBuffer(source.completeBaseName());
    if (imported == PsFileStore::Import::Saved || imported == PsFileStore::Import::InPlace)
        registerPsList(source.completeBaseName());
}

void EditorFormBase::copyFromPsFile()
{
    if (currentFileName().isEmpty()) {
        warn(QStringLiteral("Select a file of the list first."));
        return;
    }
    copyFromPsFile(getOpenFilePath(QStringLiteral("Select Copy-Source File")));
}

void EditorFormBase::copyFromPsFile(const QString &filePath)
{
    const QString name = currentFileName();
    if (filePath.isEmpty() || name.isEmpty())
        return;
    const QString refusal = PsFileStore::readRefusal(filePath);
    if (!refusal.isEmpty()) {
        reportError(QStringLiteral("Cannot Copy From: %1 (%2)").arg(filePath, refusal));
        return;
    }
    // The copy, or the row's own set again, is shown as one keyboard wait.
    const WaitingNotifierWindow keyboardWait;
    // A waiting temporary-file write of this set would otherwise follow the copy.
    m_unsaved.flush(name);
    // The copy is read into an unlocked container; a row without a set of its own gets one.
    const bool hadNoSet = m_noSet;
    holdNoSet(false);
    const PsFileStore::Reading copied =
        m_files.copyFrom(m_psData, filePath, name,
                         memTypeComboBoxTextToMemType(m_ui->memTypeComboBox->currentText()), currentRow());
    if (copied.noValues) {
        // The current set's own values (and unsaved edits) come back.
        loadPsFile();
        reportError(QStringLiteral("No Values In: ") + filePath);
        warn(QFileInfo(filePath).fileName() + QStringLiteral(" holds no set values; nothing was copied."));
        return;
    }
    if (!copied.read) {
        // Nothing was read: the container holds what it held.
        holdNoSet(hadNoSet);
        return;
    }
    keepReading(name, m_psData, copied);
    tellLoadNotes();
    // Shown but not saved: kept as an unsaved edit, not lost with the next row.
    if (!savePsFile(name) && name == currentFileName())
        m_unsaved.edit(name, m_psData);
    // The row's set is the copy now, saved or kept as an edit: shown as any row's.
    if (hadNoSet && name == currentFileName())
        loadPsFile();
}

void EditorFormBase::saveOverwritePsFile()
{
    // A row whose file could not be read shows defaults that are not its values: saved
    // over its file they would replace what the user keeps there (its action is disabled).
    if (m_noSet)
        return;
    const QString name = currentFileName();
    if (name.isEmpty()) {
        warn(QStringLiteral("Select a file of the list first."));
        return;
    }
    savePsFile(name);
}

void EditorFormBase::saveToOtherPsFile()
{
    // An empty slot shows the values of the file shown before it; they are not its own.
    if (currentFileName().isEmpty()) {
        warn(QStringLiteral("Select a file of the list first."));
        return;
    }
    savePsFile(getNewPsName(QStringLiteral("Save As ...")));
}

void EditorFormBase::resetCurrentData()
{
    const QString name = currentFileName();
    if (name.isEmpty())
        return;
    // The saved set is shown as one keyboard wait.
    const WaitingNotifierWindow keyboardWait;
    removeFromUnsavedBuffer(name);
    // Only shown again, under the container's lock: a reload of the set shown writes
    // nothing to the keyboard (the Tone page would point the keyboard's sync part at it).
    const kyv::ted::data::PsDataContainerLock quiet(m_psData);
    loadPsFile();
    if (m_editorWidget) {
        try {
            m_editorWidget->reload();
        } catch (...) {
            reportError(QStringLiteral("Failed to Show the Values of ") + name);
        }
    }
}

// --- generated outputs and whole-set transfers ---

bool EditorFormBase::runBeside(const QString &subject, bool cancelable, const BesideWork &work)
{
    // The work converts values through the display-string tables that every editor window
    // shares: no other editor window takes an edit while it runs beside this one.
    QList<QWidget *> otherWindows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && qobject_cast<EditorFormBase *>(window))
            otherWindows.append(window);
    return m_beside.run(subject, cancelable, work, otherWindows);
}

EditorOutputs EditorFormBase::outputs()
{
    return EditorOutputs(
        m_category, std::bind_front(&EditorFormBase::runBeside, this),
        [this](const QString &text) { m_beside.tellOutcome(text); }, [this](const QString &text) { warn(text); });
}

EditorTransfers EditorFormBase::transfers(Category category)
{
    return EditorTransfers(category, std::bind_front(&EditorFormBase::runBeside, this));
}

QStringList EditorFormBase::outputSetPaths() const
{
    QStringList paths;
    for (const QString &name : m_psList.names())
        // An empty slot, or a name that would lead out of the set folder, lists no file:
        // its rows get the default values.
        paths.append(isUsablePsBaseName(name) ? getPsFileFullPath(name) : QString());
    return paths;
}

void EditorFormBase::outputCSource()
{
    if (!setting(Settings::PsDataType::GenerateSource).toBool())
        return;
    const PS::MemType memType = memTypeComboBoxTextToMemType(m_ui->memTypeComboBox->currentText());
    // Without a folder of its own the source goes where the user says, never to the
    // process's current folder.
    QString folder = EditorOutputs::sourceFolder();
    if (folder.isEmpty() &&
        (folder = EditorQuestions::askOutputFolder(this, EditorOutputs::kCSource)).isEmpty())
        return;
    // The User list is edited on the keyboard, so its array is never const.
    const bool isConst = memType != PS::User && setting(Settings::PsDataType::ConstPresetData).toBool();
    outputs().outputCSource(memType, outputSetPaths(), m_psList, isConst, folder);
}

void EditorFormBase::outputCsv()
{
    const PS::MemType memType = memTypeComboBoxTextToMemType(m_ui->memTypeComboBox->currentText());
    const QString folder = EditorQuestions::askOutputFolder(this, EditorOutputs::kParameterList);
    if (!folder.isEmpty())
        outputs().outputParameterList(memType, outputSetPaths(), folder);
}

void EditorFormBase::getAllParameterBitPlacement()
{
    if (m_beside.running() || !m_beside.keyboardReady(EditorOutputs::kBitPlacement))
        return;
    const QString folder = EditorQuestions::askOutputFolder(this, EditorOutputs::kBitPlacement);
    if (!folder.isEmpty())
        outputs().outputBitPlacement(folder);
}

void EditorFormBase::getAllStoreDataAndSaveToCSource()
{
    if (m_beside.running())
        return;
    const QString path =
        EditorFormSaveDialog(this, QStringLiteral("Output File Name"), QString(), QStringLiteral("C (*.c)"))
            .ask();
    if (path.isEmpty() || !m_beside.keyboardReady(EditorOutputs::kStoreDump))
        return;
    QObject owner;  // of the temporary set files, until the source is written
    const QString operation = QString::fromLatin1(EditorOutputs::kStoreDump);
    const EditorTransfers::StoreDump dump =
        transfers(m_category)
            .receiveStoreAreas(int(m_psList.names().size()), kStoreDumpAttempts, operation, &owner);
    if (!dump.incident.isEmpty()) {
        reportError(dump.incident);
        EditorFormWarningBox box(this, QString(), dump.error);
        ModalDialogRunner::run(box);
    } else if (!dump.error.isEmpty()) {
        warn(dump.error);
    } else {
        outputs().outputStoreDump(dump.files, path);
    }
}

bool EditorFormBase::askTransferTarget(const char *operation, PS::MemType &memType, int &number)
{
    return transferReady(operation) && EditorQuestions::askTransferTarget(this, m_category, memType, number);
}

bool EditorFormBase::transferReady(const char *operation)
{
    if (m_beside.running())
        return false;
    // An empty slot shows the values of the row shown before it: they are not its own to
    // send, and what it received would be kept under no file.
    if (currentFileName().isEmpty()) {
        warn(QStringLiteral("Select a file of the list first."));
        return false;
    }
    return m_beside.keyboardReady(operation);
}

void EditorFormBase::sendAllParameters()
{
    // A row whose file could not be read has no values to send (its actions are disabled).
    if (m_noSet)
        return;
    if (transferReady(EditorTransfers::kSendAll))
        m_beside.tellOutcome(transfers(m_category).sendAll(m_psData));
}

void EditorFormBase::sendAllParametersByBulkDump()
{
    if (m_noSet)
        return;
    PS::MemType memType = PS::Preset;
    int number = 0;
    if (askTransferTarget(EditorTransfers::kSendAllByBulkDump, memType, number))
        m_beside.tellOutcome(transfers(m_category).sendAllByBulkDump(m_psData, memType, number));
}

void EditorFormBase::receiveAllParameters()
{
    PS::MemType memType = PS::Preset;
    int number = 0;
    if (!askTransferTarget(EditorTransfers::kReceiveAll, memType, number))
        return;
    // A row without a set takes what is received as its set: stored as edits are.
    const bool hadNoSet = m_noSet;
    holdNoSet(false);
    const QString outcome = transfers(m_category).receiveAll(m_psData, memType, number);
    {
        // The values came beside the window; showing them is one keyboard wait, as a row
        // the user chose is shown.
        const WaitingNotifierWindow keyboardWait;
        if (hadNoSet)
            keepReceivedSet();
        else
            setPsDataToWidget();
    }
    m_beside.tellOutcome(outcome);
}

void EditorFormBase::receiveAllParametersByBulkDump()
{
    PS::MemType memType = PS::Preset;
    int number = 0;
    if (!askTransferTarget(EditorTransfers::kReceiveAllByBulkDump, memType, number))
        return;
    const bool hadNoSet = m_noSet;
    holdNoSet(false);
    bool received = false;
    const QString outcome = transfers(m_category).receiveAllByBulkDump(m_psData, memType, number, received);
    {
        const WaitingNotifierWindow keyboardWait;
        if (received) {
            // As any edit: the received values reach the unsaved buffer and mark the row.
            setPsDataToUnsavedBuffer();
            if (!hadNoSet)
                setPsDataToWidget();
        }
        if (hadNoSet)
            keepReceivedSet();
    }
    m_beside.tellOutcome(outcome);
}

QMap<QString, QString> EditorFormBase::receiveAllParametersByBulkDump(Category category, int psNumber,
                                                                      PS::MemType memType)
{
    return transfers(category).receiveBulk(psNumber, memType);
}

// --- menus ---

void EditorFormBase::createMenu()
{
    m_menuBar = new QMenuBar(this);
    m_ui->horizontalLayout_4->setMenuBar(m_menuBar);
    fillEditorMenuBar<EditorFormBase>(
        m_menuBar, this,
        {
            {"File", "Create New File", "Ctrl+N", &EditorFormBase::createPsFile},
            {"File", "Import Existing File", "Ctrl+I", &EditorFormBase::importPsFile},
            {"File", "Copy From Existing File", "Ctrl+E", &EditorFormBase::copyFromPsFile},
            {"File", nullptr, nullptr, nullptr},
            {"File", "Save Overwrite", "Ctrl+S", &EditorFormBase::saveOverwritePsFile},
            {"File", "Save As...", "Shift+Ctrl+S", &EditorFormBase::saveToOtherPsFile},
            {"&Edit", "Undo", "Ctrl+Z", &EditorFormBase::undoCurrentData},
            {"&Edit", "Redo", "Ctrl+Y", &EditorFormBase::redoCurrentData},
            {"&Edit", nullptr, nullptr, nullptr},
            {"&Edit", "Reload List Items", "Ctrl+L", &EditorFormBase::reloadListItems},
            {"&Edit", nullptr, nullptr, nullptr},
            {"&Edit", "Reset Current Data", "Ctrl+Shift+Alt+R", &EditorFormBase::resetCurrentData},
            {"&Edit", nullptr, nullptr, nullptr},
            {"&Edit", "Send All Parameters", "Ctrl+Shift+Alt+F1", &EditorFormBase::sendAllParameters},
            {"&Edit", "Send All Parameters (by Bulk Dump)", "", &EditorFormBase::sendAllParametersByBulkDump},
            {"&Edit", nullptr, nullptr, nullptr},
            {"&Edit", "Receive All Parameters", "Ctrl+Shift+Alt+F2", &EditorFormBase::receiveAllParameters},
            {"&Edit", "Receive All Parameters (by Bulk Dump)", "",
             &EditorFormBase::receiveAllParametersByBulkDump},
            {"&Edit", nullptr, nullptr, nullptr},
            {"&Edit", "Output C Source", "Ctrl+Shift+Alt+O", &EditorFormBase::outputCSource},
            {"&Edit", "Output ParameterList CSV File", "Ctrl+Shift+Alt+L", &EditorFormBase::outputCsv},
            {"&View", "Change Parts View Mode", "Ctrl+Shift+V", &EditorFormBase::changePartsViewMode},
            {"&Etc", "Get All Parameter Bit Placement", "", &EditorFormBase::getAllParameterBitPlacement},
            {"&Etc", "Get All Store Data && Save To C Source", "",
             &EditorFormBase::getAllStoreDataAndSaveToCSource},
        });
    m_createAction = m_menuBar->findChild<QAction *>(QStringLiteral("Create New File"));
    m_importAction = m_menuBar->findChild<QAction *>(QStringLiteral("Import Existing File"));
    for (const char *text :
         {"Send All Parameters", "Send All Parameters (by Bulk Dump)", "Undo", "Redo", "Save Overwrite"})
        m_setActions.append(m_menuBar->findChild<QAction *>(QString::fromLatin1(text)));
}

// --- closing and failures ---

void EditorFormBase::closeEvent(QCloseEvent *event)
{
    if (m_beside.running()) {
        // The transfer still writes into this window's values.
        event->ignore();
        return;
    }
    editorFormTakeTypedText(this);
    flushUnsavedBuffer();
    const QStringList names = m_unsaved.orderedNames(m_psList.names());
    if (!names.isEmpty()) {
        // Edits not saved are offered before they go with the window.
        UnsavedFileCheckForm form(this);
        UnsavedFileCheckForm::FileList files;
        for (const QString &name : names)
            files.append({name, m_category});
        form.setFileList(files);
        const int result = ModalDialogRunner::run(form);
        if (result != QDialog::Accepted) {
            event->ignore();
            return;
        }
        bool allSaved = true;
        for (const auto &file : form.selectedFileList()) {
            saveUnsavedFile(file.first);
            allSaved = allSaved && !m_unsaved.contains(file.first);
        }
        // A file that could not be saved keeps the window, so its edits stay.
        if (!allSaved) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

void EditorFormBase::showWriteError(const QString &path)
{
    vyro::gui::MessageDialog::showErrorStatic(vyro::gui::MessageDialog::Type::FileWrite, path);
}

void EditorFormBase::reportError(const QString &incident) const
{
    ErrorLogForm::append(PS::PsUtility::categoryInfo(m_category).name, incident);
}

}  // namespace kyv::ted::gui

#include "moc_editorformbase.cpp"
