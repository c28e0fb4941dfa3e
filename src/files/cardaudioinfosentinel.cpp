/*
 * Models the end-marker record of the audio directory in one of two forms: Plain, or Counted with
 * a recordable file count. data() builds the record from a fixed plain template and, for Counted,
 * writes a zero format byte and the count. isSentinelData accepts a record that matches the
 * template everywhere except the format and count bytes.
 */
#include "files/cardaudioinfosentinel.h"

namespace kyv::vyro::file {

namespace {
constexpr int RecordSize = 32;
constexpr int FormatOffset = 20;
constexpr int CountOffset = 21;
}  // namespace

CardAudioInfoSentinel::CardAudioInfoSentinel(Format format, unsigned count)
{
    setFormat(format, count);
}

CardAudioInfoSentinel::CardAudioInfoSentinel(const QByteArray &record)
{
    setFormat(getFormat(record), getRecordableFileCount(record));
}

void CardAudioInfoSentinel::setFormat(Format format, unsigned count)
{
    if (format == Counted) {
        m_format = Counted;
        // Counts above MaxRecordableFileCount are clamped, not refused.
        m_recordableFileCount = qMin(count, MaxRecordableFileCount);
    } else {
        m_format = Plain;
    }
}

CardAudioInfoSentinel::Format CardAudioInfoSentinel::getFormat(const QByteArray &record)
{
    if (record.size() != RecordSize)
        return Plain;
    const unsigned char f = quint8(record.at(FormatOffset));
    // Only a byte equal to Counted's value gives Counted. Every other value, and any record of the
    // wrong size, reads as Plain.
    return f == Counted ? Counted : Plain;
}

unsigned CardAudioInfoSentinel::getRecordableFileCount(const QByteArray &record)
{
    return record.size() == RecordSize ? quint8(record.at(CountOffset)) : 0;
}

const QByteArray &CardAudioInfoSentinel::sentinel073()
{
    static const QByteArray plain = QByteArray(12, char(0xFF)) + QByteArray(8, '\0') + QByteArray(12, char(0xFF));
    return plain;
}

bool CardAudioInfoSentinel::isSentinelData(const QByteArray &record)
{
    if (record.size() != RecordSize)
        return false;
    const QByteArray &plain = sentinel073();
    for (int i = 0; i < RecordSize; ++i) {
        if (i != FormatOffset && i != CountOffset && record.at(i) != plain.at(i))
            return false;
    }
    const unsigned char f = quint8(record.at(FormatOffset));
    const unsigned char n = quint8(record.at(CountOffset));
    // Two pairs are accepted: a zero format byte with a count up to MaxRecordableFileCount, or
    // both bytes 0xFF as in the template itself.
    return (f == 0x00 && n <= MaxRecordableFileCount) || (f == 0xFF && n == 0xFF);
}

QByteArray CardAudioInfoSentinel::data() const
{
    QByteArray record = sentinel073();
    if (m_format == Counted) {
        record[FormatOffset] = '\0';
        record[CountOffset] = char(quint8(m_recordableFileCount));
    }
    return record;
}

bool CardAudioInfoSentinel::match(const QByteArray &record) const
{
    return record == data();
}

}  // namespace kyv::vyro::file
