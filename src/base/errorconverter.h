#pragma once

#include "base/types/commanderrorcode.h"
#include "base/types/fileerrors.h"
#include "base/types/messagedialogtype.h"

namespace kyv::vyro::etc {

// The one place where data-file errors, WAV-parse results and wave-conversion results
// become command error codes and message kinds. Values outside the known range map as
// the catch-all of each table.
class ErrorConverter
{
public:
    ErrorConverter() = delete;

    static comm::CommandErrorCode::T AbstractFileErrorToCommandErrorCode(file::FileError::E error);
    static gui::MessageDialogType::E AbstractFileErrorToMessageDialogType(file::FileError::E error);
    static comm::CommandErrorCode::T waveParseResultToCommandError(file::WaveParseResult::E result);
    static comm::CommandErrorCode::T waveConverterResultToCommandError(audio::WaveConvertResult::E result);
};

}  // namespace kyv::vyro::etc
