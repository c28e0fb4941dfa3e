#pragma once

#include "catalogue/psutility.h"
#include "psdata/settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace kyv::ted::data {
class PsDataContainer;
class PsDataList;
}  // namespace kyv::ted::data

namespace kyv::ted::gui {

// The memory-type box: index 0 is the Preset list, index 1 the User list.
kyv::ted::data::Settings::PsDataType::E memTypeComboBoxIndexToListPathDataType(int index);
kyv::ted::data::Settings::PsDataType::E memTypeComboBoxIndexToPsNumberDataType(int index);
// The memory type whose name equals `text` in any letter case; 4 when none does.
kyv::vyro::sysex::PS::MemType memTypeComboBoxTextToMemType(const QString &text);

// Whether a name from a list file may become a set file's name: no folder separator, not
// "." or "..", no control character (a line break would split the list file), not empty
// and not the empty-slot mark "/NA". Other names are listed but never read or written.
bool isUsablePsBaseName(const QString &baseName);

// Told of each problem with a file: `incident` goes to the error log; `unwritten`, when
// not empty, is a file that could not be written, which the user is shown.
using PsFileProblem = std::function<void(const QString &incident, const QString &unwritten)>;

// The set files of one category, in the set folder of the current settings, and the list
// files that name them: reading a set with its checks, saving it, putting a name into a
// list. Nothing here asks the user anything; what goes wrong is told to the problem
// function, and what the user should know of a file read is kept as a note until the
// window tells the notes of its loads in one message.
class PsFileStore
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;
    using PsDataContainer = kyv::ted::data::PsDataContainer;

    PsFileStore(Category category, PsFileProblem problem);

    // The "Directory" setting of the category.
    QString folder() const;
    QString filePath(const QString &baseName) const;

    // Why a file the user picked is not read as a set: missing, not a regular file (a FIFO
    // would block, a device never ends) or larger than any set. Empty when it may be read.
    static QString readRefusal(const QString &path);
    // Bytes without one line of a value: no set file (an empty file is an empty set).
    static bool holdsNoValues(const PsDataContainer &container, const QString &path);

    // What reading a set gave.
    struct Reading {
        bool read = false;  // the container holds what the file holds
        bool noValues = false;  // the file held no values (see holdsNoValues())
        bool fitted = false;  // values were read as other texts (fitValuesToRanges()): the set differs from its file
        QString note;  // what the user should know of the file; empty when nothing
    };
    // The notes of the reads so far are held back while loads go on together.
    void holdNotes() { ++m_notesHeld; }
    void releaseNotes() { --m_notesHeld; }
    // The notes of the reads so far, one a line, and forgets them; empty while held.
    QString takeNotes();
    // Loads the listed set `baseName` into `container`: from `bufferedPath` (its unsaved
    // edits) when given, else from its set file. A file that cannot be read leaves the
    // container cleared, with a note of why when the file is there (a FIFO, a folder, a
    // file the system refuses); one without values is read as the default values; every
    // value is read by the one rule of fitValuesToRanges().
    Reading load(PsDataContainer *container, const QString &baseName, const QString &bufferedPath,
                 MemType memType, int number);
    // Reads the set file at `path` as the values of `baseName`, by the same rule.
    // A file without values is told in the result only; the container then holds nothing.
    Reading copyFrom(PsDataContainer *container, const QString &path, const QString &baseName,
                     MemType memType, int number);
    // Brings values out of range into range after `container` was read from `path`.
    Reading checkValues(PsDataContainer *container, const QString &path);

    // Saves the values of `container` as the set `baseName`, whole or not at all.
    bool save(const PsDataContainer &container, const QString &baseName) const;
    // Writes `bytes` as the set file of `baseName`, whole or not at all, never over
    // anything but a regular file.
    bool saveBytes(const QString &baseName, const QByteArray &bytes) const;

    enum class Import {
        Refused,  // not read, or no values (noValues then)
        Canceled,  // the user kept the different file of its name in the set folder
        Saved,  // saved into the set folder
        InPlace,  // it is the set folder's file already
    };
    // Saves the set file at `path` into the set folder, when it is not there already. A
    // file of its name there is replaced only when `replace` agrees; it is asked with the
    // set's name, that file's name and whether the two files' bytes differ.
    Import
    import(const QString &path, MemType memType, int number,
           const std::function<bool(const QString &baseName, const QString &fileName, bool differs)> &replace,
           bool *noValues) const;

    // What reading a list file gave: its rows, and whether it may be written.
    struct Listing {
        int rows = 0;
        bool readOnly = false;  // marked so, or its file is no list (then never written over)
    };
    // Reads the list file at `listPath` into `list`, padded with empty slots to the rows
    // the setting `countKind` gives (a list longer than that gets one empty slot at its
    // end), never more than the category has. A file that is there but is no list (a
    // FIFO, a device, a folder, a file larger than any list) is not read.
    Listing readList(kyv::ted::data::PsDataList &list, const QString &listPath,
                     kyv::ted::data::Settings::PsDataType::E countKind) const;
    // Writes `list` at `listPath` when no file is there yet; the path goes to the problem
    // function as one to show the user only when `showUser`.
    void writeMissingList(const kyv::ted::data::PsDataList &list, const QString &listPath,
                          bool showUser) const;

    // Puts `baseName` into `row` of `list` and writes the list file at `listPath`; the
    // list is left as it was when the file cannot be written.
    bool list(kyv::ted::data::PsDataList &list, int row, const QString &baseName,
              const QString &listPath) const;

    // Why a typed name cannot be a new set: empty when it can.
    QString newNameProblem(const QString &baseName) const;
    // Why there is no row to create or import into: a list without rows says which
    // setting gives it rows, since no selection can help there.
    QString noRowText(kyv::ted::data::Settings::PsDataType::E countKind, const QString &memTypeText,
                      int rows) const;

private:
    Category m_category;
    PsFileProblem m_problem;
    QStringList m_notes;
    int m_notesHeld = 0;
};

}  // namespace kyv::ted::gui
