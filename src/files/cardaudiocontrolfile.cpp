/*
 * Holds the SD card audio directory in memory. load() reads 32-byte records into m_entries up to
 * the end marker, and save() writes the valid entries back followed by m_sentinel. Lookups,
 * replaces and deletes turn a recordable or play-only index into a global index through
 * getGlobalIndex, and the mutators that take a global index leave recordable entries alone. Audio
 * files on the card are reached only through audioFilePath, which both deleteDataFile and
 * clearNoExistPlayOnlyFileInfos use.
 */
#include "files/cardaudiocontrolfile.h"

#include "files/sdaudiofileattribute.h"

#include <QFile>
#include <QFileInfo>

namespace kyv::vyro::file {

namespace {

// Removes trailing white space, but never the first character: blanks only become one
// blank, an empty text stays empty.
QString trimRight(const QString &text)
{
    int end = text.size();
    // Example: "AB  " stops at 2 and gives "AB"; "   " stops at 1 and gives " ".
    while (end > 1 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

}  // namespace

CardAudioControlFile::~CardAudioControlFile() = default;

void CardAudioControlFile::initialize()
{
    m_entries.clear();
    m_sentinel = CardAudioInfoSentinel(CardAudioInfoSentinel::Plain, 0);
}

CardAudioControlFile::Error::E CardAudioControlFile::load(QByteArray bytes)
{
    m_entries.clear();
    if (bytes.size() % CardAudioInfo::RecordSize != 0)
        return Error::Format;
    for (qsizetype offset = 0; offset < bytes.size(); offset += CardAudioInfo::RecordSize) {
        const QByteArray record = bytes.mid(offset, CardAudioInfo::RecordSize);
        // Records after the end marker are ignored. A file without an end marker loads all its
        // records and leaves m_sentinel as it was.
        if (CardAudioInfoSentinel::isSentinelData(record)) {
            m_sentinel = CardAudioInfoSentinel(record);
            return Error::None;
        }
        CardAudioInfo info;
        // The count is checked before the append, so 999 entries load and the 1000th entry record
        // fails with Format.
        if (m_entries.size() >= MaxEntries || !info.fromByteArray(record) || !info.verifyData())
            return Error::Format;
        m_entries.append(info);
    }
    return Error::None;
}

qint64 CardAudioControlFile::maxFileSize() const
{
    // 999 entries plus the marker make 1000 records, which is 32000 bytes.
    return qint64(MaxEntries + 1) * CardAudioInfo::RecordSize;
}

CardAudioControlFile::Error::E CardAudioControlFile::save(QByteArray &out) const
{
    out.clear();
    for (const CardAudioInfo &info : m_entries) {
        // An entry that fails verifyData is dropped silently instead of failing the save;
        // toByteArray would give no bytes for it anyway.
        if (info.verifyData())
            out.append(info.toByteArray());
    }
    out.append(m_sentinel.data());
    return Error::None;
}

bool CardAudioControlFile::verifyData() const
{
    for (const CardAudioInfo &info : m_entries) {
        if (!info.verifyData())
            return false;
    }
    return true;
}

CardAudioControlFile::Error::E CardAudioControlFile::saveToFileWithPermissionControl(const QString &path) const
{
    etc::SdAudioFileAttribute::detach(path);
    const Error::E result = saveToFile(path);
    etc::SdAudioFileAttribute::attach(path);
    return result;
}

int CardAudioControlFile::getGlobalIndex(int n, bool recordable) const
{
    if (n < 0)
        return -1;
    int seen = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        // Example: for types 0, 1, 0, 2, recordable index 1 gives global 2 and play-only index 1
        // gives global 3. A negative or too large n gives -1.
        if ((m_entries.at(i).m_audioType == 0) == recordable) {
            if (seen == n)
                return i;
            ++seen;
        }
    }
    return -1;
}

int CardAudioControlFile::getGlobalIndexFromRecordableDataIndex(int n) const
{
    return getGlobalIndex(n, true);
}

int CardAudioControlFile::getGlobalIndexFromPlayOnlyDataIndex(int n) const
{
    return getGlobalIndex(n, false);
}

const CardAudioInfo *CardAudioControlFile::getRecordableData(int n) const
{
    return getData(getGlobalIndexFromRecordableDataIndex(n));
}

const CardAudioInfo *CardAudioControlFile::getPlayOnlyData(int n) const
{
    return getData(getGlobalIndexFromPlayOnlyDataIndex(n));
}

const CardAudioInfo *CardAudioControlFile::getData(int i) const
{
    if (i < 0 || i >= m_entries.size())
        return nullptr;
    return &m_entries.at(i);
}

void CardAudioControlFile::append(const CardAudioInfo &info)
{
    m_entries.append(info);
}

void CardAudioControlFile::replacePlayOnlyData(int n, const CardAudioInfo &info)
{
    const int i = getGlobalIndexFromPlayOnlyDataIndex(n);
    // A play-only index past the last one resolves to -1 and changes nothing.
    if (i >= 0)
        m_entries[i] = info;
}

void CardAudioControlFile::removePlayOnlyData(int n)
{
    const int i = getGlobalIndexFromPlayOnlyDataIndex(n);
    if (i >= 0)
        m_entries.removeAt(i);
}

void CardAudioControlFile::replaceData(int i, const CardAudioInfo &info)
{
    if (i >= 0 && i < m_entries.size() && m_entries.at(i).m_audioType != 0)
        m_entries[i] = info;
}

void CardAudioControlFile::remove(int i)
{
    if (i >= 0 && i < m_entries.size() && m_entries.at(i).m_audioType != 0)
        m_entries.removeAt(i);
}

void CardAudioControlFile::removeData(int i)
{
    remove(i);
}

int CardAudioControlFile::searchIndexByFileName(const QString &path) const
{
    const QFileInfo info(path);
    // completeBaseName keeps every dot but the last, so "/m/A.B.WAV" matches name "A.B" with
    // extension "WAV". The comparison is case-sensitive.
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix();
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).m_fileName == base && m_entries.at(i).m_extension == suffix)
            return i;
    }
    return -1;
}

const CardAudioInfo *CardAudioControlFile::searchByFileName(const QString &path) const
{
    return getData(searchIndexByFileName(path));
}

bool CardAudioControlFile::isExistSameDisplayName(const QString &name) const
{
    const QString wanted = trimRight(name);
    for (const CardAudioInfo &info : m_entries) {
        // Display names read from a record keep its blank padding, so both sides are trimmed
        // before they are compared.
        if (trimRight(info.m_displayName) == wanted)
            return true;
    }
    return false;
}

QString CardAudioControlFile::getUniqueDisplayName(const QString &name) const
{
    QString candidate = name;
    // Each number is tried once; there are fewer entries than numbers to try, so the
    // loop ends.
    for (int n = 2; isExistSameDisplayName(candidate); ++n) {
        const QString suffix = QStringLiteral("(%1)").arg(n);
        // Example: a 12-character base "GrandPiano12" with "(2)" is cut to 9 characters, giving
        // "GrandPian(2)", which fills the 12-character field.
        QString base = name.trimmed();
        if (base.size() + suffix.size() > CardAudioInfo::DisplayNameLength - 1)
            base = base.left(qMax(0, CardAudioInfo::DisplayNameLength - int(suffix.size())));
        candidate = base + suffix;
    }
    return candidate;
}

void CardAudioControlFile::clearNoExistPlayOnlyFileInfos(const QDir &folder)
{
    // Walks backwards so that removeAt does not shift entries not yet visited. Entries whose name
    // audioFilePath refuses count as missing and are dropped too.
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        const CardAudioInfo &info = m_entries.at(i);
        if (info.m_audioType == 0)
            continue;
        const QString path = audioFilePath(folder, info);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            m_entries.removeAt(i);
    }
}

bool CardAudioControlFile::deleteDataFile(const QDir &folder, int i) const
{
    const CardAudioInfo *info = getData(i);
    if (!info || info->m_audioType == 0)
        return false;
    const QString path = audioFilePath(folder, *info);
    if (path.isEmpty())
        return false;
    // The protection is not attached again, even when the removal fails.
    etc::SdAudioFileAttribute::detach(path);
    return QFile::remove(path);
}

bool CardAudioControlFile::deletePlayOnlyDataFile(const QDir &folder, int n) const
{
    const int i = getGlobalIndexFromPlayOnlyDataIndex(n);
    return i >= 0 && deleteDataFile(folder, i);
}

QString CardAudioControlFile::audioFilePath(const QDir &folder, const CardAudioInfo &info)
{
    if (!info.hasSafeFileName())
        return {};
    // Both paths are cleaned so the parent comparison sees the same spelling. A name that
    // cleanPath would collapse out of the folder fails this check.
    const QString folderPath = QDir::cleanPath(folder.absolutePath());
    const QString path = QDir::cleanPath(folderPath + QLatin1Char('/') + info.audioFileName());
    if (QFileInfo(path).absolutePath() != folderPath)
        return {};
    // A symbolic link may point anywhere; only a target inside the folder is accepted.
    const QFileInfo link(path);
    if (link.isSymLink()) {
        // canonicalFilePath follows the whole link chain and is empty for a dangling link, which
        // is refused. The folder is compared in its canonical form too, so a folder reached
        // through a link still matches.
        const QString target = link.canonicalFilePath();
        const QString canonicalFolder = QFileInfo(folderPath).canonicalFilePath();
        if (target.isEmpty() || QFileInfo(target).absolutePath() != canonicalFolder)
            return {};
    }
    return path;
}

}  // namespace kyv::vyro::file
