#pragma once

#include "base/types/fileerrors.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

namespace kyv::vyro::data {
class DataCategory;
}
namespace kyv::vyro::file {
class AbstractFile;
}

namespace kyv::vyro::gui {

// Checks a data file before it is queued for sending: it must load as the category's
// file, verify for the keyboard, and its body must fit the model's per-area size
// limit. Answers the loaded file, or null with the data-file error in *error (a load
// error unchanged; 3 when the data does not verify; 5 when the body is too large; 4
// when the category needs a size check and modelName names no known model).
// Callers show the error through MessageDialog::request(FileError::E, detail).
class SendDataChecker
{
public:
    SendDataChecker() = delete;

    static QSharedPointer<file::AbstractFile> execute(const data::DataCategory *category, const QString &modelName,
                                                      const QByteArray &data, file::FileError::E *error);
    static QSharedPointer<file::AbstractFile> execute(const data::DataCategory *category, const QString &modelName,
                                                      const QString &filePath, file::FileError::E *error);

private:
    static QSharedPointer<file::AbstractFile> executeInternal(const data::DataCategory *category,
                                                              file::FileError::E loadResult,
                                                              QSharedPointer<file::AbstractFile> file,
                                                              const QString &modelName, file::FileError::E *error);
};

}  // namespace kyv::vyro::gui
