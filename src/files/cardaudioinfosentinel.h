#pragma once

#include <QByteArray>

namespace kyv::vyro::file {

// The record that ends the SD card's audio directory. Its plain form is twelve 0xFF,
// eight 0x00 and twelve 0xFF; the counted form carries 0x00 at byte 20 and the number
// of recordable files (0 to 99) at byte 21.
class CardAudioInfoSentinel
{
public:
    enum Format : unsigned char {
        Counted = 0x00,
        Plain = 0xFF,
    };

    static constexpr unsigned MaxRecordableFileCount = 99;

    CardAudioInfoSentinel() = default;
    CardAudioInfoSentinel(Format format, unsigned count);
    explicit CardAudioInfoSentinel(const QByteArray &record);

    // Counted stores the count, at most 99; any other format is the plain form and
    // leaves the count as it was.
    void setFormat(Format format, unsigned count);
    Format format() const { return m_format; }
    unsigned recordableFileCount() const { return m_recordableFileCount; }

    // Plain unless the bytes are exactly 32 long with 0x00 or 0xFF at byte 20.
    static Format getFormat(const QByteArray &record);
    // Byte 21 of a 32-byte record, else 0.
    static unsigned getRecordableFileCount(const QByteArray &record);
    static const QByteArray &sentinel073();
    // Whether the bytes are an end marker of either form (a counted one with at most 99).
    static bool isSentinelData(const QByteArray &record);

    QByteArray data() const;
    bool match(const QByteArray &record) const;

private:
    Format m_format = Plain;
    unsigned m_recordableFileCount = 0;
};

}  // namespace kyv::vyro::file
