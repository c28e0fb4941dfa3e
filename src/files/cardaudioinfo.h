#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kyv::vyro::file {

// One entry of the SD card's audio directory: a 32-byte record naming an audio file in
// the card's music folder, its kind, size, play time and the name the keyboard shows.
//
//   0..7   file name without extension (zero-filled)
//   8..10  extension (zero-filled)
//   11     audio type: 0 recordable, 1 play-only 42819 Hz, 2 play-only 44100 Hz
//   12..15 data size in bytes (signed, little endian)
//   16..19 play time in whole seconds (signed, little endian)
//   20..31 display name, padded with blanks
class CardAudioInfo
{
public:
    static constexpr int RecordSize = 32;
    static constexpr int FileNameLength = 8;
    static constexpr int ExtensionLength = 3;
    static constexpr int DisplayNameLength = 12;

    QString m_fileName;
    QString m_extension;
    int m_audioType = 0;
    qint32 m_dataSize = 0;
    qint32 m_playTime = 0;
    QString m_displayName;

    // The record of a valid entry (display name padded to 12 characters); empty bytes
    // for an invalid one.
    QByteArray toByteArray() const;
    // Reads the fields of exactly 32 bytes (text fields up to their first zero byte);
    // false for any other length. Validity is not checked here.
    bool fromByteArray(const QByteArray &record);
    // Valid: name, extension and display name fit their fields and their 8-bit text, and
    // the audio type is 0 to 2. Names that are no use as a path (empty, "..", a
    // separator) are still valid records: the keyboard lists them, and the card must
    // stay usable; hasSafeFileName() keeps them from ever naming a file.
    bool verifyData() const;

    // The audio file's name in the music folder: name, full stop, extension.
    QString audioFileName() const;

    // Whether text read from a card may be part of a file name there: non-empty (or,
    // with allowEmpty, an empty extension), without a path separator or a control
    // character.
    static bool isSafeNamePart(const QString &part, bool allowEmpty);
    // Name and extension are safe parts and together are neither "." nor "..".
    bool hasSafeFileName() const;

    bool operator==(const CardAudioInfo &) const = default;
};

}  // namespace kyv::vyro::file
