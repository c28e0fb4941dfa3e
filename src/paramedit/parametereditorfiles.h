#pragma once

#include "catalogue/psutility.h"

#include "base/types/fileerrors.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>

class QDateTime;

namespace kyv::vyro::file {
class ZqFile;
}

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ped::gui {

// The files of a Parameter Edit tab, without a widget: the data file of a category and
// its dialog filter, the folder the dialogs start in, parameter-set text files.
class ParameterEditorFiles
{
public:
    using Category = kyv::vyro::sysex::PS::Category;

    // The file object of the category's user data files, with its dialog filter; null
    // for a category without data files.
    static QSharedPointer<kyv::vyro::file::ZqFile> dataFile(Category category, QString *filter);
    static QString mainDataDirectory();
    // Writes a set as a parameter-set text file; an unwritable file is the file-write
    // message, not an exception escaping a slot.
    static bool saveSet(const kyv::ted::data::PsDataContainer *container, const QString &path);
    static QString categoryName(Category category);

    // One set of a tab, as a file holds it: its category and its data.
    struct Set {
        Category category;
        const kyv::ted::data::PsDataContainer *container = nullptr;
    };

    // The name a save offers: the set's name when it has one (trimmed), else the model's
    // name and the time; made a usable file name either way.
    static QString defaultFileName(const QString &setName, const QString &modelName, const QDateTime &now,
                                   const QString &extension);
    // Writes the sets, one body each and in order, into `file` at `path`.
    static kyv::vyro::file::FileError::E saveSets(kyv::vyro::file::ZqFile &file, const QList<Set> &sets,
                                                  const QString &path);

    // What a file read for the sets of a tab gave.
    struct Loaded {
        enum class Fault {
            None,
            // The file could not be read: readError says why.
            Read,
            // The file is not of the format, or its bodies do not fit the sets one to one.
            Format,
        };
        Fault fault = Fault::None;
        kyv::vyro::file::FileError::E readError = kyv::vyro::file::FileError::None;
        // For each body in the file's order, the set it goes to, and its data with the
        // names made what the keyboard can store and show.
        QList<qsizetype> setOfBody;
        QList<QByteArray> data;
    };
    // Reads `path` into `file` and pairs its bodies with `sets`. Every body goes to a set
    // of its own category, every set gets one, and each body is exactly its set's size: a
    // body left over, missing, short or long would put one set's bytes into another's or
    // send zeros to the keyboard.
    // Bytes after the file's last body belong to no set and are ignored, as by every
    // reader of the file; a file that counts another number of bodies is refused.
    static Loaded loadSets(kyv::vyro::file::ZqFile &file, const QString &path, const QList<Set> &sets);
};

}  // namespace kyv::ped::gui
