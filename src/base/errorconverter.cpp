/*
 * Translates errors from the file and audio layers into the command error codes and message-dialog
 * kinds that the upper layers report. Each function is one switch whose default branch catches
 * every value it does not name.
 */
#include "base/errorconverter.h"

namespace kyv::vyro::etc {

using comm::CommandErrorCode;
using gui::MessageDialogType;

CommandErrorCode::T ErrorConverter::AbstractFileErrorToCommandErrorCode(file::FileError::E error)
{
    switch (error) {
    case file::FileError::None:
        return CommandErrorCode::None;
    case file::FileError::Read:
        return CommandErrorCode::SourceUnreadable;
    case file::FileError::Write:
        return CommandErrorCode::TargetUnwritable;
    case file::FileError::Format:
        return CommandErrorCode::Format;
    // ModelMismatch and TooLarge have no command code of their own and land here as Unexpected.
    default:
        return CommandErrorCode::Unexpected;
    }
}

MessageDialogType::E ErrorConverter::AbstractFileErrorToMessageDialogType(file::FileError::E error)
{
    switch (error) {
    case file::FileError::Read:
        return MessageDialogType::FileRead;
    case file::FileError::Write:
        return MessageDialogType::FileWrite;
    case file::FileError::Format:
        return MessageDialogType::FileFormat;
    case file::FileError::ModelMismatch:
        return MessageDialogType::ModelMismatch;
    case file::FileError::TooLarge:
        return MessageDialogType::FileTooLarge;
    // FileError::None lands here too, giving no message.
    default:
        return MessageDialogType::None;
    }
}

CommandErrorCode::T ErrorConverter::waveParseResultToCommandError(file::WaveParseResult::E result)
{
    switch (result) {
    case file::WaveParseResult::Unsupported:
        return CommandErrorCode::Format;
    case file::WaveParseResult::OpenFailed:
        return CommandErrorCode::SourceUnreadable;
    // Every parse result other than Unsupported and OpenFailed counts as no error.
    default:
        return CommandErrorCode::None;
    }
}

CommandErrorCode::T ErrorConverter::waveConverterResultToCommandError(audio::WaveConvertResult::E result)
{
    switch (result) {
    case audio::WaveConvertResult::Canceled:
        return CommandErrorCode::Canceled;
    case audio::WaveConvertResult::Unsupported:
        return CommandErrorCode::Format;
    case audio::WaveConvertResult::SourceUnreadable:
        return CommandErrorCode::SourceUnreadable;
    case audio::WaveConvertResult::DestinationUnwritable:
        return CommandErrorCode::TargetUnwritable;
    // An unsupported bit depth is reported like an unsupported format; only Canceled gets its own
    // code.
    case audio::WaveConvertResult::UnsupportedBitDepth:
        return CommandErrorCode::Format;
    default:
        return CommandErrorCode::None;
    }
}

}  // namespace kyv::vyro::etc
