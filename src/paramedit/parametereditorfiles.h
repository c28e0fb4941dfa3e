#pragma once

#include "catalogue/psutility.h"

#include <QSharedPointer>
#include <QString>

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
};

}  // namespace kyv::ped::gui
