#pragma once

#include "files/abstractfile.h"
#include "files/cardaudioinfo.h"
#include "files/cardaudioinfosentinel.h"

#include <QDir>
#include <QList>
#include <QString>

namespace kyv::vyro::file {

// The SD card's audio directory "VALKOWAV.DIR": 32-byte entry records in list order,
// then one end-marker record, nothing else. Entries of audio type 0 are recordings the
// keyboard made (only read here); the others are play-only audio this program copied.
//
// Entries are addressed by global index (position in the list), recordable index
// (position among type-0 entries) or play-only index (among the others), all from 0.
//
// Every record the keyboard could have written loads (CardAudioInfo::verifyData), even
// one whose name is no use as a path; an audio file is reached only through
// audioFilePath(), which refuses such names and anything that would resolve outside
// the music folder.
class CardAudioControlFile : public AbstractFile
{
public:
    static inline const QString fileName = QStringLiteral("VALKOWAV.DIR");
    // The most entries the keyboard keeps in its directory.
    static constexpr int MaxEntries = 999;

    CardAudioControlFile() = default;
    ~CardAudioControlFile() override;

    // No entries, plain end marker.
    void initialize() override;
    // Format when the length is not a multiple of 32, a record before the end marker
    // is not a valid entry or there are more than MaxEntries entries; the entries read
    // before it are kept.
    Error::E load(QByteArray bytes) override;
    // MaxEntries records and the end marker: a larger file is refused unread.
    qint64 maxFileSize() const override;
    // The valid entries, then the end marker.
    Error::E save(QByteArray &out) const override;
    bool verifyData() const override;

    // Lifts the protection, saves, protects again (also after a failure).
    Error::E saveToFileWithPermissionControl(const QString &path) const;

    const QList<CardAudioInfo> &entries() const { return m_entries; }
    void setSentinel(const CardAudioInfoSentinel &sentinel) { m_sentinel = sentinel; }
    int count() const { return m_entries.size(); }

    int getGlobalIndex(int n, bool recordable) const;
    int getGlobalIndexFromRecordableDataIndex(int n) const;
    int getGlobalIndexFromPlayOnlyDataIndex(int n) const;
    // The n-th entry of that kind, or null.
    const CardAudioInfo *getRecordableData(int n) const;
    const CardAudioInfo *getPlayOnlyData(int n) const;
    // The entry at global index i, or null when there is none.
    const CardAudioInfo *getData(int i) const;

    void append(const CardAudioInfo &info);
    void replacePlayOnlyData(int n, const CardAudioInfo &info);
    void removePlayOnlyData(int n);
    // Overwrites or removes the entry at global index i unless it is recordable or missing.
    void replaceData(int i, const CardAudioInfo &info);
    void remove(int i);
    void removeData(int i);

    // The first entry whose name and extension are the path's complete base name and
    // suffix (exact), or -1 / null.
    int searchIndexByFileName(const QString &path) const;
    const CardAudioInfo *searchByFileName(const QString &path) const;

    // Whether an entry's display name equals name, both without trailing blanks.
    bool isExistSameDisplayName(const QString &name) const;
    // name, or name trimmed with "(2)", "(3)", ... (cut to fit 12 characters) until no
    // entry shows it.
    QString getUniqueDisplayName(const QString &name) const;

    // Drops play-only entries whose audio file is missing from the folder.
    void clearNoExistPlayOnlyFileInfos(const QDir &folder);
    // Lifts the protection of the entry's audio file and removes it; false for a
    // recordable or missing entry, a name that does not stay inside the folder, or a
    // refused removal. The entry stays in the list.
    bool deleteDataFile(const QDir &folder, int i) const;
    bool deletePlayOnlyDataFile(const QDir &folder, int n) const;

    // The absolute path of the entry's audio file inside folder, or an empty string when
    // the entry's name is not a plain 8.3 name or the path would resolve (through a
    // symbolic link) outside the folder.
    static QString audioFilePath(const QDir &folder, const CardAudioInfo &info);

private:
    QList<CardAudioInfo> m_entries;
    CardAudioInfoSentinel m_sentinel;
};

}  // namespace kyv::vyro::file
