/*
 * Converts one audio directory entry to and from its 32-byte record. It also checks whether the
 * fields fit the record and whether the name may address a file. toByteArray refuses entries that
 * fail verifyData, while fromByteArray reads without checking, so callers pair it with verifyData.
 */
#include "files/cardaudioinfo.h"

#include <QtEndian>

namespace kyv::vyro::file {

namespace {

// A zero-terminated text field of the record, one byte per character.
QString readText(const QByteArray &record, int offset, int length)
{
    // A field that fills its whole width has no zero byte and is read to its end.
    QByteArray field = record.mid(offset, length);
    const int zero = field.indexOf('\0');
    if (zero >= 0)
        field.truncate(zero);
    return QString::fromLatin1(field);
}

void writeText(QByteArray &record, int offset, int length, const QString &text)
{
    // Bytes beyond the text keep the zeros of the record. A text of exactly the field's width gets
    // no terminating zero.
    const QByteArray bytes = text.toLatin1().left(length);
    for (int i = 0; i < bytes.size(); ++i)
        record[offset + i] = bytes.at(i);
}

}  // namespace

QByteArray CardAudioInfo::toByteArray() const
{
    if (!verifyData())
        return {};
    QByteArray record(RecordSize, '\0');
    writeText(record, 0, FileNameLength, m_fileName);
    writeText(record, 8, ExtensionLength, m_extension);
    record[11] = char(quint8(m_audioType));
    qToLittleEndian<qint32>(m_dataSize, record.data() + 12);
    qToLittleEndian<qint32>(m_playTime, record.data() + 16);
    // The padding is written as blanks and readText keeps them, so a display name read back
    // carries trailing blanks.
    writeText(record, 20, DisplayNameLength,
              m_displayName.leftJustified(DisplayNameLength, QLatin1Char(' ')));
    return record;
}

bool CardAudioInfo::fromByteArray(const QByteArray &record)
{
    if (record.size() != RecordSize)
        return false;
    m_fileName = readText(record, 0, FileNameLength);
    m_extension = readText(record, 8, ExtensionLength);
    m_audioType = quint8(record.at(11));
    m_dataSize = qFromLittleEndian<qint32>(record.constData() + 12);
    m_playTime = qFromLittleEndian<qint32>(record.constData() + 16);
    m_displayName = readText(record, 20, DisplayNameLength);
    return true;
}

bool CardAudioInfo::verifyData() const
{
    if (m_fileName.size() > FileNameLength || m_extension.size() > ExtensionLength
        || m_displayName.size() > DisplayNameLength)
        return false;
    // The unsigned cast makes negative types fail as well.
    if (unsigned(m_audioType) > 2)
        return false;
    // Every field must survive the record's 8-bit text (names are read as Latin-1).
    for (const QString *text : {&m_fileName, &m_extension, &m_displayName}) {
        for (const QChar c : *text) {
            if (c.unicode() > 0xFF)
                return false;
        }
    }
    return true;
}

QString CardAudioInfo::audioFileName() const
{
    return m_fileName + QLatin1Char('.') + m_extension;
}

bool CardAudioInfo::isSafeNamePart(const QString &part, bool allowEmpty)
{
    if (part.isEmpty())
        return allowEmpty;
    for (const QChar c : part) {
        const char16_t u = c.unicode();
        // Rejects control characters below 0x20, DEL and both separators. Every other character
        // passes, dots included.
        if (u < 0x20 || u == 0x7F || u == u'/' || u == u'\\')
            return false;
    }
    return true;
}

bool CardAudioInfo::hasSafeFileName() const
{
    const QString name = audioFileName();
    // Example: file name "." with an empty extension gives "..", which is refused. Otherwise an
    // empty extension gives a name that ends in a full stop.
    return isSafeNamePart(m_fileName, false) && isSafeNamePart(m_extension, true) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

}  // namespace kyv::vyro::file
