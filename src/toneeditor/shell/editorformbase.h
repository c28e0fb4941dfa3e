#pragma once

#include "catalogue/psutility.h"
#include "psdata/psdatalist.h"
#include "psdata/settings.h"
#include "toneeditor/shell/besidewindow.h"
#include "toneeditor/shell/editoroutputs.h"
#include "toneeditor/shell/editorquestions.h"
#include "toneeditor/shell/editortransfers.h"
#include "toneeditor/shell/psfilestate.h"
#include "toneeditor/shell/psfilestore.h"
#include "toneeditor/shell/unsavededitbuffer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QIODevice;
class QCloseEvent;
class QShowEvent;
class QMenuBar;

namespace Ui {
class EditorFormBase;
}

namespace kyv::ted::data {
class HeavyProcessMessenger;
class PsDataContainer;
}  // namespace kyv::ted::data

namespace kyv::ted::gui {

class EditorWidgetBase;
class PsSelectionDialog;
class UnsavedFileCheckForm;

// The window of one parameter-set category: the category's set files on the left (the
// Preset or User list named in the tone-editor settings), one editor page on the right
// bound to the selected file. Further selected files are linked, so that one edit goes
// into all of them. Edits not saved yet are kept in temporary files, one per set, which
// a row loads from when it is selected again.
//
// A host constructs the window, installs the page (setWidget), calls initialize() and
// then unlockPsData(); before that the window's container takes no store.
class EditorFormBase : public QWidget
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;
    using PsDataContainer = kyv::ted::data::PsDataContainer;

    EditorFormBase(Category category, QWidget *parent = nullptr);
    ~EditorFormBase() override;

    void setWidget(EditorWidgetBase *widget);
    void initialize();
    void unlockPsData();

    void selectPsFile(int row);
    void selectPsFile(const QString &baseName);
    // Selects the set on the list shown or, when only the other list has it, on that one.
    void selectPsFileInAnyList(const QString &baseName);
    void testAllPsFileLoading();

    QString getCurrentPsName() const;
    QStringList getBaseNameList() const;
    QString getPsFileDir() const;
    QString getListPath() const;
    QString getPsFileFullPath(const QString &baseName) const;

    void removeFromUnsavedBuffer(const QString &baseName);
    QStringList unsavedFileList() const;
    // Writes the buffered values of `baseName` over its set file and drops the buffer
    // entry; the entry stays when the set file cannot be written.
    void saveUnsavedFile(const QString &baseName);

    // Saves the window's values as the set `baseName` and drops that name's unsaved
    // edits; when the file cannot be written the user is told and asked for another
    // name. False when nothing was saved under `baseName`.
    bool savePsFile(const QString &baseName);
    // Puts `baseName` into the current row of the list, writes the list file and shows
    // the row again. Refused without a current row or with a name that is no file name.
    bool registerPsList(const QString &baseName);

    // The questions the window asks; EditorQuestions tells what each answers.
    using NameDialog = EditorQuestions::NameDialog;
    using OpenDialog = EditorQuestions::OpenDialog;
    using WarningBox = EditorQuestions::WarningBox;
    using CheckFormRunner = EditorQuestions::CheckFormRunner;
    using SelectionRunner = EditorQuestions::SelectionRunner;
    using FolderDialog = EditorQuestions::FolderDialog;
    static void setNameDialog(NameDialog dialog) { EditorQuestions::setNameDialog(std::move(dialog)); }
    static void setOpenDialog(OpenDialog dialog) { EditorQuestions::setOpenDialog(std::move(dialog)); }
    static void setWarningBox(WarningBox box) { EditorQuestions::setWarningBox(std::move(box)); }
    static void setCheckFormRunner(CheckFormRunner runner)
    {
        EditorQuestions::setCheckFormRunner(std::move(runner));
    }
    static void setSelectionRunner(SelectionRunner runner)
    {
        EditorQuestions::setSelectionRunner(std::move(runner));
    }
    static void setOutcomeBox(WarningBox box) { EditorQuestions::setOutcomeBox(std::move(box)); }
    static void setFolderDialog(FolderDialog dialog) { EditorQuestions::setFolderDialog(std::move(dialog)); }
    static void setSaveDialog(OpenDialog dialog) { EditorQuestions::setSaveDialog(std::move(dialog)); }

    // Where the list's C source and group header go: `pattern` with "%1" the memory
    // type's and "%2" the category's name in lower case, in the "SourceOutputPath" folder
    // (the current folder when that is empty).
    static QString getCSourceFilePath(const QString &pattern, Category category,
                                      kyv::vyro::sysex::PS::MemType memType)
    {
        return EditorOutputs::cSourceFilePath(pattern, category, memType);
    }
    static QString getCSourceFilePath(Category category, kyv::vyro::sysex::PS::MemType memType)
    {
        return EditorOutputs::cSourceFilePath(category, memType);
    }
    static QString getGroupHeaderFilePath(Category category, kyv::vyro::sysex::PS::MemType memType)
    {
        return EditorOutputs::groupHeaderFilePath(category, memType);
    }
    // "ParameterList_tone_preset.csv"; "tone.csv".
    static QString getParameterListFileName(Category category, kyv::vyro::sysex::PS::MemType memType)
    {
        return EditorOutputs::parameterListFileName(category, memType);
    }
    static QString getBitPlacementFileName(Category category)
    {
        return EditorOutputs::bitPlacementFileName(category);
    }
    // Asks the keyboard where every parameter of the category lies and writes one line
    // per parameter into `device` (opened and closed here). False, with nothing written,
    // when the keyboard did not tell every placement; throws the device's error text when
    // it cannot be opened.
    static bool getAllParameterBitPlacement(Category category, QIODevice *device)
    {
        return EditorOutputs::writeBitPlacement(category, device);
    }
    // Bulk receives a Store area is tried before the Store dump gives up.
    static constexpr int kStoreDumpAttempts = 3;

    // How the last whole-set transfer ended, as the user was told; empty before any.
    QString lastTransferOutcome() const { return m_beside.lastOutcome(); }
    // A transfer that takes longer than this shows its progress window.
    int progressDelay() const { return m_beside.progressDelay(); }
    void setProgressDelay(int milliseconds) { m_beside.setProgressDelay(milliseconds); }

    Category category() const { return m_category; }
    PsDataContainer *psData() const { return m_psData; }
    EditorWidgetBase *editorWidget() const { return m_editorWidget; }
    const QList<QSharedPointer<PsDataContainer>> &linkedPsDataList() const { return m_linkedPsDataList; }
    // The temporary file that holds the unsaved values of `baseName`; empty when none.
    QString unsavedFilePath(const QString &baseName) const;

    // The temporary files are rewritten at most once per this interval while edits
    // arrive (a fader drag), all edited sets together, and a set's file always holds its
    // newest values before it is read back, saved or offered at a close.
    void setUnsavedWriteInterval(int milliseconds) { m_unsaved.setWriteInterval(milliseconds); }
    // Temporary-file writes since the window was made.
    int unsavedWriteCount() const { return m_unsaved.writeCount(); }
    // Writes every edit not written to its temporary file yet, and waits for the writes
    // under way.
    void flushUnsavedBuffer();
    // The buffer itself, for tests and benchmarks that count or hold its writes.
    UnsavedEditBuffer &unsavedEditBuffer() { return m_unsaved; }

signals:
    void otherEditorRequired(int category, QString name);
    // A set's temporary file was rewritten.
    void unsavedFileWritten(const QString &baseName);

public slots:
    void reloadListItems();
    // Registers the set file at `filePath` in the current row. A file from outside the
    // set folder is saved into it first; a different file of its name there is replaced
    // only when the user agrees.
    void importPsFile(const QString &filePath);
    // The values of the set file at `filePath` become the current file's, saved at once.
    void copyFromPsFile(const QString &filePath);
    void outputCSource();
    void outputCsv();
    void getAllParameterBitPlacement();
    // Receives one set by bulk dump without touching the window: its values, key to
    // display string; empty when nothing was received or the body is not the set's size
    // (logged as "Bulk Receive Error", with the sizes).
    QMap<QString, QString> receiveAllParametersByBulkDump(Category category, int psNumber,
                                                          kyv::vyro::sysex::PS::MemType memType);

protected slots:
    void reloadPsList();
    bool loadPsFile(const QString &baseName, kyv::ted::data::PsDataContainer *container);
    bool loadPsFile();
    void loadSelectedPsFiles();

private slots:
    void setPsDataToWidget();
    void setPsDataToUnsavedBuffer(const QString &baseName);
    void setPsDataToUnsavedBuffer();
    void changePartsViewMode();
    void undoCurrentData();
    void redoCurrentData();

    // File operations, keyboard transfers and outputs that the window's later parts add.
    void createPsFile();
    void importPsFile();
    void copyFromPsFile();
    void saveOverwritePsFile();
    void saveToOtherPsFile();
    void resetCurrentData();
    void sendAllParameters();
    void sendAllParametersByBulkDump();
    void receiveAllParameters();
    void receiveAllParametersByBulkDump();
    void getAllStoreDataAndSaveToCSource();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Asks for the base name of a new set until the name is usable and no file of it
    // exists; empty when the user cancels.
    QString getNewPsName(const QString &caption);
    // Asks for an existing set file, starting in the set folder; empty when cancelled.
    QString getOpenFilePath(const QString &caption);

private:
    void createMenu();
    // `userActed`: the user asked for it, so a list that cannot be written is shown to
    // them, not only logged.
    void rebuildPsList(bool userActed);
    QVariant setting(kyv::ted::data::Settings::PsDataType::E kind) const;
    void reportError(const QString &incident) const;
    static void showWriteError(const QString &path);
    // Logs `incident` and shows the user the file `unwritten`, when there is one.
    void tellFileProblem(const QString &incident, const QString &unwritten);
    void warn(const QString &text);
    // The list row that is current, -1 when none; the row's file, empty when it has none.
    int currentRow() const;
    QString currentFileName() const;
    // After a set file was read into `container`: values brought into their ranges are
    // shown and kept as an edit.
    void keepReading(const QString &baseName, PsDataContainer *container, const PsFileStore::Reading &reading);
    // Shows the notes of the loads so far in one warning, unless loads are still going on.
    void tellLoadNotes();
    // `none`: the current row's set file could not be read, so the window holds no set for
    // it; the container, emptied, is locked (an edit stores nothing and sends nothing), and
    // the operations that would send it, save it over the row's file or apply another set's
    // undo steps to it are disabled.
    void holdNoSet(bool none);
    // After a receive into a row that held no set: what arrived (kept as the row's unsaved
    // edit) is read back as the row's set; when nothing arrived the row still holds none.
    void keepReceivedSet();
    // Saves without offering another name; the user is told when it fails.
    bool writePsFile(const QString &baseName);
    // False, with the user told why, when there is no row to create or import into.
    bool newFileRowReady();
    // Asks for the keyboard set of a transfer; false when another transfer runs, no
    // keyboard is connected (the user is told) or the user cancels.
    bool askTransferTarget(const char *operation, kyv::vyro::sysex::PS::MemType &memType, int &number);
    // False when another transfer runs and, with the user told, when the current row
    // names no file (an empty slot) or no keyboard is connected.
    bool transferReady(const char *operation);
    // The outputs of this window's category and the transfers of a category, their work
    // run beside this window and their outcomes told to the user.
    EditorOutputs outputs();
    EditorTransfers transfers(Category category);
    // Runs work beside the window (as the window's BesideWindow does) with the other
    // editor windows' input held too.
    bool runBeside(const QString &subject, bool cancelable, const BesideWork &work);
    // The set file of every row of the list for the outputs, in list order; empty for a
    // row that names no usable file.
    QStringList outputSetPaths() const;

    std::unique_ptr<Ui::EditorFormBase> m_ui;
    Category m_category;
    PsFileStore m_files;
    UnsavedEditBuffer m_unsaved;
    kyv::ted::data::PsDataList m_psList;
    PsDataContainer *m_psData = nullptr;
    QList<QSharedPointer<PsDataContainer>> m_linkedPsDataList;
    EditorWidgetBase *m_editorWidget = nullptr;
    bool m_partsViewMode = false;
    QAction *m_createAction = nullptr;
    QAction *m_importAction = nullptr;
    // Disabled while the window holds no set for the current row (see holdNoSet()).
    QList<QAction *> m_setActions;
    bool m_noSet = false;
    QMenuBar *m_menuBar = nullptr;
    // Set once initialize() showed the first row: every set shown afterwards is shown as
    // one keyboard wait around the user's action that shows it.
    bool m_started = false;

    BesideWindow m_beside{this};  // the transfers and outputs run beside the window
    // What the loads of initialize() gave the user to know, told once the window shows.
    QString m_notesAfterShow;
};

}  // namespace kyv::ted::gui
