#pragma once

#include "base/types/commanderrorcode.h"

#include <QMetaType>
#include <QString>

namespace kyv::vyro::comm {

// Result of the file-copy commands (plain copy, WAV to SD card, recording export),
// delivered in the finished signal's QVariant. For the two audio commands the source
// path is the converted work file, not the file the user chose.
struct FileCopyCommandResult {
    qint32 errorCode = CommandErrorCode::NoResult;
    QString sourcePath;
    QString destinationPath;
};

}  // namespace kyv::vyro::comm

Q_DECLARE_METATYPE(kyv::vyro::comm::FileCopyCommandResult)
