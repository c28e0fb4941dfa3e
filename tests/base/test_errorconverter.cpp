/*
 * Checks the fixed tables that turn file, wave parse and wave conversion results into command
 * error codes or message dialog kinds. Each input is built from a plain integer, so values past
 * the enumerators' range are checked too.
 */
#include "base/errorconverter.h"

#include <gtest/gtest.h>

using kyv::vyro::audio::WaveConvertResult;
using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::etc::ErrorConverter;
using kyv::vyro::file::FileError;
using kyv::vyro::file::WaveParseResult;
using kyv::vyro::gui::MessageDialogType;

// Integers outside 0 to 3 map to Unexpected, including negatives.
TEST(ErrorConverter, FileErrorToCommandError)
{
    const std::pair<int, CommandErrorCode::T> rows[] = {
        {0, CommandErrorCode::None}, {1, CommandErrorCode::SourceUnreadable},
        {2, CommandErrorCode::TargetUnwritable}, {3, CommandErrorCode::Format},
        {4, CommandErrorCode::Unexpected}, {5, CommandErrorCode::Unexpected},
        {-1, CommandErrorCode::Unexpected}, {99, CommandErrorCode::Unexpected},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(ErrorConverter::AbstractFileErrorToCommandErrorCode(FileError::E(in)), out) << in;
}

// Values outside 0 to 5 fall back to None, not to an error kind.
TEST(ErrorConverter, FileErrorToMessageKind)
{
    const std::pair<int, MessageDialogType::E> rows[] = {
        {0, MessageDialogType::None}, {1, MessageDialogType::FileRead}, {2, MessageDialogType::FileWrite},
        {3, MessageDialogType::FileFormat}, {4, MessageDialogType::ModelMismatch},
        {5, MessageDialogType::FileTooLarge}, {6, MessageDialogType::None}, {-3, MessageDialogType::None},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(ErrorConverter::AbstractFileErrorToMessageDialogType(FileError::E(in)), out) << in;
    // These pin the numeric values of dialog kinds, which are not consecutive with the file error
    // numbers mapped to them.
    EXPECT_EQ(int(MessageDialogType::FileRead), 2);
    EXPECT_EQ(int(MessageDialogType::ModelMismatch), 7);
    EXPECT_EQ(int(MessageDialogType::FileTooLarge), 8);
    EXPECT_EQ(int(MessageDialogType::MidiSyncMode), 11);
}

// Out-of-range parse results give None, the same as success.
TEST(ErrorConverter, WaveParseResultToCommandError)
{
    const std::pair<int, CommandErrorCode::T> rows[] = {
        {0, CommandErrorCode::None}, {1, CommandErrorCode::Format},
        {2, CommandErrorCode::SourceUnreadable}, {3, CommandErrorCode::None}, {-1, CommandErrorCode::None},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(ErrorConverter::waveParseResultToCommandError(WaveParseResult::E(in)), out) << in;
}

// Both 0 and 1 count as success, and 3 and 6 both give Format; anything beyond 6 or negative gives
// None.
TEST(ErrorConverter, WaveConverterResultToCommandError)
{
    const std::pair<int, CommandErrorCode::T> rows[] = {
        {0, CommandErrorCode::None}, {1, CommandErrorCode::None}, {2, CommandErrorCode::Canceled},
        {3, CommandErrorCode::Format}, {4, CommandErrorCode::SourceUnreadable},
        {5, CommandErrorCode::TargetUnwritable}, {6, CommandErrorCode::Format},
        {7, CommandErrorCode::None}, {-2, CommandErrorCode::None},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(ErrorConverter::waveConverterResultToCommandError(WaveConvertResult::E(in)), out) << in;
}
