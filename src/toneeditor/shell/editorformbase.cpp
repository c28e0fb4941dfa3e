#include "toneeditor/shell/editorformbase.h"

#include "ui_editorformbase.h"

#include "toneeditor/shell/besidewindow.h"
#include "toneeditor/shell/editormenu.h"
#include "toneeditor/shell/editoroutputs.h"
#include "toneeditor/shell/editorquestions.h"
#include "toneeditor/shell/editortransfers.h"
#include "toneeditor/shell/pagescrollarea.h"

#include "base/stalesavetemporaries.h"
#include "editor/editorwidgetbase.h"
#include "editor/errorlogform.h"
#include "psdata/psdatacontainer.h"
#include "psdata/pstextfile.h"
#include "toneeditor/shell/setvaluefit.h"
#include "toneeditor/shell/unsavedbufferfolder.h"
#include "toneeditor/shell/unsavedfilecheckform.h"
#include "ui/messagedialog.h"
#include "ui/modaldialogrunner.h"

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
#include <QPointer>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTemporaryFile>

#include <algorithm>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsDataList;
using kyv::ted::data::Settings;
using kyv::vyro::gui::ModalDialogRunner;

Settings::PsDataType::E memTypeComboBoxIndexToListPathDataType(int index)
{
    return index != 0 ? Settings::PsDataType::UserList : Settings::PsDataType::PresetList;
}

Settings::PsDataType::E memTypeComboBoxIndexToPsNumberDataType(int index)
{
    return index != 0 ? Settings::PsDataType::UserNumber : Settings::PsDataType::PresetNumber;
}

PS::MemType memTypeComboBoxTextToMemType(const QString &text)
{
    const QString wanted = text.toLower();
    for (int i = 0; i < 4; ++i) {
        const auto memType = static_cast<PS::MemType>(i);
        if (wanted == PS::PsUtility::memTypeToString(memType).toLower())
            return memType;
    }
    return static_cast<PS::MemType>(4);
}

namespace {

// A text typed into the window's focused field and not confirmed with Return yet (a
// name, a fader's number) is taken as Return takes it, so that it is not lost.
void editorFormTakeTypedText(QWidget *window)
{
    auto *edit = qobject_cast<QLineEdit *>(window->focusWidget());
    if (!edit || !edit->isModified() || edit->isReadOnly() || !edit->isEnabled())
        return;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return data::PsTextFile::openForReading(file, QIODevice::ReadOnly, data::PsTextFile::MaxSetFileBytes)
        ? file.readAll()
        : QByteArray();
}

// Why a file the user picked is not read as a set: missing, not a regular file (a FIFO
// would block, a device never ends) or larger than any set. Empty when it may be read.
QString editorFormReadRefusal(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("no such file");
    return data::PsTextFile::readRefusal(path, data::PsTextFile::MaxSetFileBytes);
}

}  // namespace

bool isUsablePsBaseName(const QString &baseName)
{
    return !baseName.isEmpty() && baseName != PsDataList::naName() && baseName != QLatin1String(".") &&
        baseName != QLatin1String("..") && !baseName.contains(QLatin1Char('/')) &&
        !baseName.contains(QLatin1Char('\\')) &&
        std::none_of(baseName.cbegin(), baseName.cend(),
                     [](QChar c) { return c.category() == QChar::Other_Control; });
}

EditorFormBase::EditorFormBase(Category category, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::EditorFormBase>())
    , m_category(category)
{
    m_psData = new PsDataContainer(category, this);
    m_ui->setupUi(this);
    m_ui->psListLockedLabel->hide();
    // A wider window widens the page, not the list.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);
    createMenu();

    m_unsavedWriteTimer.setSingleShot(true);
    connect(&m_unsavedWriteTimer, &QTimer::timeout, this, &EditorFormBase::writeDueUnsavedFiles);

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
    // The temporary files go with the window, and so do the writes still waiting.
    m_unsavedWriteTimer.stop();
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
    rebuildPsList(false);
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
    return setting(Settings::PsDataType::Directory).toString();
}

QString EditorFormBase::getListPath() const
{
    return setting(memTypeComboBoxIndexToListPathDataType(m_ui->memTypeComboBox->currentIndex())).toString();
}

QString EditorFormBase::getPsFileFullPath(const QString &baseName) const
{
    return QDir(getPsFileDir()).absoluteFilePath(PsDataContainer::baseNameToFileName(m_category, baseName));
}

// --- list and selection ---

void EditorFormBase::reloadPsList()
{
    rebuildPsList(true);
}

void EditorFormBase::rebuildPsList(bool userActed)
{
    m_psList.names().clear();
    m_ui->psTreeWidget->clear();

    const int index = m_ui->memTypeComboBox->currentIndex();
    const Settings::PsDataType::E countKind = memTypeComboBoxIndexToPsNumberDataType(index);
    uint count = setting(countKind).toUInt();
    // A count beyond the keyboard's sets would only make rows no transfer can reach, and
    // millions of them hold the window for good.
    const uint limit = Settings::rowLimit(m_category, countKind);
    if (count > limit) {
        reportError(QStringLiteral("Too Many Rows: %1 is %2; the list shows %3, the most this category has")
                        .arg(Settings::generatePsDataKey(m_category, countKind))
                        .arg(count)
                        .arg(limit));
        count = limit;
    }
    const QString listPath = getListPath();
    // A list file that is there but is no list (a FIFO, a device, a folder, a file larger
    // than any list) is not read, and never written over.
    const QString refusal = data::PsTextFile::readRefusal(listPath, data::PsTextFile::MaxListFileBytes);
    if (!refusal.isEmpty())
        reportError(QStringLiteral("Cannot Read the List: %1 (%2)").arg(listPath, refusal));
    try {
        m_psList.load(listPath);
    } catch (...) {
        // An unreadable list is an empty, writable one.
        m_psList = PsDataList();
    }

    const bool readOnly = m_psList.isMarked() || !refusal.isEmpty();
    m_ui->psListLockedLabel->setVisible(readOnly);
    m_createAction->setEnabled(!readOnly);
    m_importAction->setEnabled(!readOnly);

    if (count == 0) {
        m_ui->psTreeWidget->clear();
        m_ui->widget->setEnabled(false);
        return;
    }

    // Padded to the count; a list longer than the count gets one empty slot at its end.
    m_psList.appendNa(int(count), PsDataList::Overflow::AppendOneNa);

    QHash<QString, PsFileState> states;
    for (auto it = m_unsavedBuffer.constBegin(); it != m_unsavedBuffer.constEnd(); ++it)
        states.insert(it.key(), PsFileState(PsFileState::Modified));
    m_ui->psTreeWidget->reload(m_psList.names(), states);
    m_ui->psTreeWidget->setCurrentItem(m_ui->psTreeWidget->topLevelItem(0));
    m_ui->widget->setEnabled(true);

    if (!listPath.isEmpty() && !QFileInfo::exists(listPath)) {
        try {
            m_psList.save(listPath);
        } catch (...) {
            // The list is shown all the same; only its file is missing.
            reportError(QStringLiteral("Cannot Write the List: ") + listPath);
            if (userActed)
                showWriteError(listPath);
        }
    }
}

void EditorFormBase::reloadListItems()
{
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
    if (!container || baseName == PsDataList::naName())
        return false;
    if (!isUsablePsBaseName(baseName)) {
        // Listed, but never a path: the container keeps its values as on an empty slot.
        if (!baseName.isEmpty())
            reportError(QStringLiteral("Not a File Name: ") + baseName);
        return false;
    }
    flushUnsavedFile(baseName);
    const auto buffered = m_unsavedBuffer.constFind(baseName);
    const QString path =
        buffered != m_unsavedBuffer.constEnd() ? (*buffered)->fileName() : getPsFileFullPath(baseName);
    const PS::MemType memType = memTypeComboBoxTextToMemType(m_ui->memTypeComboBox->currentText());
    const int number = m_ui->psTreeWidget->currentIndex().row();
    try {
        container->load(path, baseName, memType, number);
    } catch (...) {
        container->clear(false);
        const QString refusal = data::PsTextFile::readRefusal(path, data::PsTextFile::MaxSetFileBytes);
        reportError(QStringLiteral("File Not Found: ") + path +
                    (refusal.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(refusal)));
        return false;
    }
    checkLoadedValues(baseName, path, container);
    return true;
}

void EditorFormBase::checkLoadedValues(const QString &baseName, const QString &path, PsDataContainer *container)
{
    const QString file = QFileInfo(path).fileName();
    if (holdsNoValues(*container, path)) {
        reportError(QStringLiteral("No Values In: ") + path);
        m_loadNotes.append(file + QStringLiteral(" holds no set values; it is shown with the default values."));
        return;
    }
    const QStringList fitted = fitValuesToRanges(container);
    if (fitted.isEmpty())
        return;
    reportError(QStringLiteral("Values Out of Range In: ") + path + QStringLiteral(": ") +
                fitted.join(QStringLiteral(", ")));
    QStringList shown = fitted.mid(0, 3);
    if (fitted.size() > shown.size())
        shown.append(QStringLiteral("..."));
    m_loadNotes.append(QStringLiteral("%1: %2 value(s) lay outside their ranges and were set to the nearest "
                                      "value they can take: %3.")
                           .arg(file)
                           .arg(fitted.size())
                           .arg(shown.join(QStringLiteral(", "))));
    if (container == m_psData)
        setPsDataToWidget();
    // The set now differs from its file: kept as an edit, so that it is saved as shown.
    bufferEdit(baseName, container);
}

bool EditorFormBase::holdsNoValues(const PsDataContainer &container, const QString &path)
{
    // Bytes without one line of a value: no set file (an empty file is an empty set).
    return container.data().isEmpty() && QFileInfo(path).size() > 0;
}

void EditorFormBase::tellLoadNotes()
{
    if (m_loadNotesHeld > 0 || m_loadNotes.isEmpty())
        return;
    const QString text = m_loadNotes.join(QLatin1Char('\n'));
    m_loadNotes.clear();
    warn(text);
}

bool EditorFormBase::loadPsFile()
{
    const bool loaded = loadPsFile(getCurrentPsName(), m_psData);
    if (m_editorWidget)
        m_editorWidget->setEnabled(loaded);
    tellLoadNotes();
    return loaded;
}

void EditorFormBase::loadSelectedPsFiles()
{
    // What the rows shown so far still owe their temporary files, before their
    // containers go.
    flushUnsavedBuffer();
    m_psData->linkedContainers().clear();
    m_linkedPsDataList.clear();

    // What the files loaded here hold that the user should know is told once, at the end.
    ++m_loadNotesHeld;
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
    --m_loadNotesHeld;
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
    bufferEdit(baseName, source ? source : m_psData);
}

void EditorFormBase::setPsDataToUnsavedBuffer()
{
    bufferEdit(getCurrentPsName(), m_psData);
}

void EditorFormBase::bufferEdit(const QString &baseName, PsDataContainer *source)
{
    if (!isUsablePsBaseName(baseName))
        return;
    if (!m_unsavedBuffer.contains(baseName)) {
        // In this run's own folder, which the next start removes should this run be killed.
        QSharedPointer<QTemporaryFile> file(new QTemporaryFile(UnsavedBufferFolder::fileTemplate()));
        if (!file->open()) {
            reportError(QStringLiteral("Cannot Keep the Edits of ") + baseName);
            showWriteError(file->fileTemplate());
            return;
        }
        file->close();
        m_unsavedBuffer.insert(baseName, file);
        m_ui->psTreeWidget->changeState(baseName, PsFileState(PsFileState::Modified));
    }
    UnsavedWrite &write = m_unsavedWrites[baseName];
    write.container = source;
    // The first edit after a quiet spell is written at once; edits that follow closely
    // (a fader drag) are written together when the interval is over.
    if (!write.lastWrite.isValid() || write.lastWrite.elapsed() >= m_unsavedWriteInterval)
        writeUnsavedFile(baseName);
    else
        scheduleUnsavedWrite();
}

bool EditorFormBase::writeUnsavedFile(const QString &baseName)
{
    const auto write = m_unsavedWrites.find(baseName);
    if (write == m_unsavedWrites.end())
        return true;
    const QPointer<PsDataContainer> container = write->container;
    write->container.clear();
    const auto file = m_unsavedBuffer.constFind(baseName);
    if (!container || file == m_unsavedBuffer.constEnd())
        return true;
    ++m_unsavedWriteCount;
    const QString path = (*file)->fileName();
    bool written = true;
    try {
        container->save(path);
    } catch (...) {
        written = false;
    }
    // The interval counts from the end of a write, so that a slow disk gets its pause too.
    write->lastWrite.start();
    if (!written) {
        reportError(QStringLiteral("Cannot Keep the Edits of ") + baseName + QStringLiteral(": ") + path);
        showWriteError(path);
        return false;
    }
    emit unsavedFileWritten(baseName);
    return true;
}

void EditorFormBase::scheduleUnsavedWrite()
{
    qint64 wait = -1;
    for (auto it = m_unsavedWrites.constBegin(); it != m_unsavedWrites.constEnd(); ++it) {
        if (!it->container)
            continue;
        const qint64 left = qMax<qint64>(0, m_unsavedWriteInterval - it->lastWrite.elapsed());
        wait = wait < 0 ? left : qMin(wait, left);
    }
    if (wait < 0)
        m_unsavedWriteTimer.stop();
    else if (!m_unsavedWriteTimer.isActive() || m_unsavedWriteTimer.remainingTime() > wait)
        m_unsavedWriteTimer.start(int(wait));
}

void EditorFormBase::writeDueUnsavedFiles()
{
    const QStringList names = m_unsavedWrites.keys();
    for (const QString &name : names) {
        const UnsavedWrite &write = m_unsavedWrites[name];
        if (write.container && write.lastWrite.elapsed() >= m_unsavedWriteInterval)
            writeUnsavedFile(name);
    }
    scheduleUnsavedWrite();
}

void EditorFormBase::flushUnsavedFile(const QString &baseName)
{
    const auto write = m_unsavedWrites.constFind(baseName);
    if (write != m_unsavedWrites.constEnd() && write->container)
        writeUnsavedFile(baseName);
}

void EditorFormBase::flushUnsavedBuffer()
{
    const QStringList names = m_unsavedWrites.keys();
    for (const QString &name : names)
        flushUnsavedFile(name);
    m_unsavedWriteTimer.stop();
}

void EditorFormBase::removeFromUnsavedBuffer(const QString &baseName)
{
    m_unsavedWrites.remove(baseName);
    m_unsavedBuffer.remove(baseName);
    m_ui->psTreeWidget->changeState(baseName, PsFileState(PsFileState::Plain));
}

QStringList EditorFormBase::unsavedFileList() const
{
    return m_unsavedBuffer.keys();
}

QString EditorFormBase::unsavedFilePath(const QString &baseName) const
{
    const auto file = m_unsavedBuffer.constFind(baseName);
    return file == m_unsavedBuffer.constEnd() ? QString() : (*file)->fileName();
}

void EditorFormBase::saveUnsavedFile(const QString &baseName)
{
    const auto file = m_unsavedBuffer.constFind(baseName);
    if (file == m_unsavedBuffer.constEnd() || !isUsablePsBaseName(baseName))
        return;
    flushUnsavedFile(baseName);
    QFile buffered((*file)->fileName());
    if (!buffered.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = buffered.readAll();
    buffered.close();
    const QString target = getPsFileFullPath(baseName);
    const QString refusal = data::PsTextFile::writeRefusal(target, data::PsTextFile::MaxSetFileBytes);
    if (!refusal.isEmpty()) {
        reportError(QStringLiteral("Cannot Write: %1 (%2)").arg(target, refusal));
        showWriteError(target);
        return;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    vyro::etc::StaleSaveTemporaries::remove(target);
    // Written whole or not at all: a failed write leaves the saved file as it was. The
    // explicit flush matters: commit() does not notice a failure of its own last flush
    // (a full disk), and would rename a cut file over the saved one.
    QSaveFile out(target);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
    if (!written || !out.commit()) {
        out.cancelWriting();
        reportError(QStringLiteral("Cannot Write: ") + target);
        showWriteError(target);
        return;
    }
    removeFromUnsavedBuffer(baseName);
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
    if (!m_editorWidget)
        return;
    try {
        m_editorWidget->undoCurrentData();
    } catch (...) {
        reportError(QStringLiteral("Failed to Undo"));
    }
}

void EditorFormBase::redoCurrentData()
{
    if (!m_editorWidget)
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
        // Typed names become paths: no folders, no empty-slot mark.
        if (!isUsablePsBaseName(name)) {
            warn(vyro::gui::MessageDialog::oneLine(name) + QStringLiteral(" cannot be a file name."));
            continue;
        }
        if (QFileInfo::exists(getPsFileFullPath(name))) {
            warn(name + QStringLiteral(" is already exists."));
            continue;
        }
        return name;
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
    if (!isUsablePsBaseName(baseName)) {
        reportError(QStringLiteral("Not a File Name: ") + baseName);
        return false;
    }
    const QString path = getPsFileFullPath(baseName);
    try {
        // Written beside the file and renamed over it: a failed write leaves it whole.
        m_psData->save(path);
    } catch (...) {
        reportError(QStringLiteral("Cannot Write: ") + path);
        showWriteError(path);
        return false;
    }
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
    if (row < 0 || !isUsablePsBaseName(baseName)) {
        reportError(QStringLiteral("Cannot List: ") + baseName);
        return false;
    }
    QString &slot = m_psList.names()[row];
    const QString previous = slot;
    slot = baseName;
    const QString listPath = getListPath();
    try {
        m_psList.save(listPath);
    } catch (...) {
        // The list shown stays the one on disk.
        m_psList.names()[row] = previous;
        reportError(QStringLiteral("Cannot Write the List: ") + listPath);
        showWriteError(listPath);
        return false;
    }
    reloadPsList();
    selectPsFile(row);
    return true;
}

namespace {

// Why there is no row to create or import into: a list without rows says which setting
// gives it rows, since no selection can help there.
QString editorFormNoRowText(PS::Category category, int memTypeIndex, const QString &memTypeText, int rows)
{
    if (rows > 0)
        return QStringLiteral("Select a row of the list first.");
    const QString key = Settings::generatePsDataKey(category, memTypeComboBoxIndexToPsNumberDataType(memTypeIndex));
    const QString file = Settings::s_current ? Settings::s_current->mainIniPath() : QString();
    return QStringLiteral("The %1 list has no rows: the setting \"%2\"%3 gives it rows.")
        .arg(memTypeText, key,
             file.isEmpty() ? QString() : QStringLiteral(" in ") + QDir::toNativeSeparators(file));
}

}  // namespace

void EditorFormBase::createPsFile()
{
    if (currentRow() < 0) {
        warn(editorFormNoRowText(m_category, m_ui->memTypeComboBox->currentIndex(),
                                 m_ui->memTypeComboBox->currentText(), m_ui->psTreeWidget->topLevelItemCount()));
        return;
    }
    const QString name = getNewPsName(QStringLiteral("Input New Ps Name"));
    if (name.isEmpty())
        return;
    // What the current row still owes its temporary file, before its values go.
    flushUnsavedBuffer();
    m_psData->clear(false);
    // Not created or not listed: the row shows its own file again.
    if (!writePsFile(name) || !registerPsList(name))
        loadPsFile();
}

void EditorFormBase::importPsFile()
{
    if (currentRow() < 0) {
        warn(editorFormNoRowText(m_category, m_ui->memTypeComboBox->currentIndex(),
                                 m_ui->memTypeComboBox->currentText(), m_ui->psTreeWidget->topLevelItemCount()));
        return;
    }
    importPsFile(getOpenFilePath(QStringLiteral("Select Import File")));
}

void EditorFormBase::importPsFile(const QString &filePath)
{
    const int row = currentRow();
    if (filePath.isEmpty() || row < 0 || m_psList.isMarked())
        return;
    const QFileInfo source(filePath);
    const QString baseName = source.completeBaseName();
    const QString refusal = editorFormReadRefusal(filePath);
    if (!refusal.isEmpty() || !isUsablePsBaseName(baseName)) {
        reportError(QStringLiteral("Cannot Import: ") + filePath +
                    (refusal.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(refusal)));
        return;
    }
    PsDataContainer imported(m_category);
    try {
        imported.load(filePath, baseName, memTypeComboBoxTextToMemType(m_ui->memTypeComboBox->currentText()),
                      row);
    } catch (...) {
        reportError(QStringLiteral("Cannot Import: ") + filePath);
        return;
    }
    if (holdsNoValues(imported, filePath)) {
        reportError(QStringLiteral("No Values In: ") + filePath);
        warn(source.fileName() + QStringLiteral(" holds no set values; nothing was imported."));
        return;
    }

    // The row reads its file from the set folder, so a file from elsewhere is saved
    // there first, or the row would find nothing.
    const QString target = getPsFileFullPath(baseName);
    const QFileInfo targetInfo(target);
    if (!targetInfo.exists() || targetInfo.canonicalFilePath() != source.canonicalFilePath()) {
        const bool replaces = targetInfo.exists() &&
            (fileBytes(target) != fileBytes(filePath) || m_unsavedBuffer.contains(baseName));
        if (replaces && !vyro::gui::MessageDialog::confirmOverwrite(targetInfo.fileName()))
            return;
        try {
            imported.save(target);
        } catch (...) {
            reportError(QStringLiteral("Cannot Write: ") + target);
            showWriteError(target);
            return;
        }
        // The edits of the file replaced went with it.
        removeFromUnsavedBuffer(baseName);
    }
    registerPsList(baseName);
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
    const QString refusal = editorFormReadRefusal(filePath);
    if (!refusal.isEmpty()) {
        reportError(QStringLiteral("Cannot Copy From: %1 (%2)").arg(filePath, refusal));
        return;
    }
    // A waiting temporary-file write of this set would otherwise follow the copy.
    flushUnsavedFile(name);
    try {
        m_psData->load(filePath, name, memTypeComboBoxTextToMemType(m_ui->memTypeComboBox->currentText()),
                       currentRow());
    } catch (...) {
        reportError(QStringLiteral("Cannot Copy From: ") + filePath);
        return;
    }
    if (holdsNoValues(*m_psData, filePath)) {
        // The current set's own values (and unsaved edits) come back.
        loadPsFile();
        reportError(QStringLiteral("No Values In: ") + filePath);
        warn(QFileInfo(filePath).fileName() + QStringLiteral(" holds no set values; nothing was copied."));
        return;
    }
    checkLoadedValues(name, filePath, m_psData);
    tellLoadNotes();
    // Shown but not saved: kept as an unsaved edit, not lost with the next row.
    if (!savePsFile(name) && name == currentFileName())
        bufferEdit(name, m_psData);
}

void EditorFormBase::saveOverwritePsFile()
{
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
    removeFromUnsavedBuffer(name);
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

EditorOutputs EditorFormBase::outputs()
{
    const auto run = [this](const QString &subject, bool cancelable, const BesideWork &work) {
        // The generators read the display-string tables that every editor window shares: no
        // other editor window takes an edit while they run beside this one.
        QList<QWidget *> otherWindows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != this && qobject_cast<EditorFormBase *>(window))
                otherWindows.append(window);
        return m_beside.run(subject, cancelable, work, otherWindows);
    };
    return EditorOutputs(
        m_category, run, [this](const QString &text) { m_beside.tellOutcome(text); },
        [this](const QString &text) { warn(text); });
}

EditorTransfers EditorFormBase::transfers(Category category)
{
    return EditorTransfers(category, [this](const QString &subject, bool cancelable, const BesideWork &work) {
        return m_beside.run(subject, cancelable, work);
    });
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
    if (transferReady(EditorTransfers::kSendAll))
        m_beside.tellOutcome(transfers(m_category).sendAll(m_psData));
}

void EditorFormBase::sendAllParametersByBulkDump()
{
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
    const QString outcome = transfers(m_category).receiveAll(m_psData, memType, number);
    setPsDataToWidget();
    m_beside.tellOutcome(outcome);
}

void EditorFormBase::receiveAllParametersByBulkDump()
{
    PS::MemType memType = PS::Preset;
    int number = 0;
    if (!askTransferTarget(EditorTransfers::kReceiveAllByBulkDump, memType, number))
        return;
    bool received = false;
    const QString outcome = transfers(m_category).receiveAllByBulkDump(m_psData, memType, number, received);
    if (received) {
        // As any edit: the received values reach the unsaved buffer and mark the row.
        setPsDataToUnsavedBuffer();
        setPsDataToWidget();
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
}

// --- closing and failures ---

QStringList EditorFormBase::orderedUnsavedNames() const
{
    QStringList names;
    for (const QString &name : m_psList.names())
        if (m_unsavedBuffer.contains(name) && !names.contains(name))
            names.append(name);
    QStringList unlisted;
    for (auto it = m_unsavedBuffer.constBegin(); it != m_unsavedBuffer.constEnd(); ++it)
        if (!names.contains(it.key()))
            unlisted.append(it.key());
    unlisted.sort();
    return names + unlisted;
}

void EditorFormBase::closeEvent(QCloseEvent *event)
{
    if (m_beside.running()) {
        // The transfer still writes into this window's values.
        event->ignore();
        return;
    }
    editorFormTakeTypedText(this);
    flushUnsavedBuffer();
    const QStringList names = orderedUnsavedNames();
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
            allSaved = allSaved && !m_unsavedBuffer.contains(file.first);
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
