#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>

namespace kyv::vyro::file {
class AbstractFile;
}

namespace kyv::vyro::data {

// Creates the data-file objects of the data categories. The data categories live below
// the data-file classes, so the file layer implements this interface and registers it
// at start-up (kyv::vyro::file::registerDataFileFactory()); until then a category
// creates no file.
class DataFileFactory
{
public:
    virtual ~DataFileFactory();

    // A new, initialised, empty file of the data category whose psId() is given; null
    // when no file class belongs to it.
    virtual QSharedPointer<file::AbstractFile> create(sysex::PS::Category psId) const = 0;

    // The body bytes, in list order, of the given file (a data file's dataList()); empty
    // for a file that holds no bodies or is no keyboard data file.
    virtual QList<QByteArray> bodies(const file::AbstractFile &file) const = 0;

    // Loads bytes into the file and answers whether the load succeeded.
    virtual bool load(file::AbstractFile &file, const QByteArray &bytes) const = 0;

    // The registered factory, or null. Registration may happen from any thread; the
    // factory must live until exit.
    static const DataFileFactory *instance();
    static void setInstance(const DataFileFactory *factory);
};

}  // namespace kyv::vyro::data
