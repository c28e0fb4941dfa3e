#pragma once

#include "catalogue/psutility.h"

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kyv::ted::data {

// The editor side's own key-to-value store. Clients read and write values by key;
// reading an absent key through operator[] creates it with an empty value (empty text,
// 0 or false). With files in use the values come from two ini files (a main one and a
// ".user.ini" beside it) and reach disk only on save().
class Settings
{
public:
    // Kind of a per-category key; each gives the key suffix below.
    struct PsDataType {
        enum E {
            Directory = 0,
            PresetList = 1,
            UserList = 2,
            PresetNumber = 3,
            UserNumber = 4,
            GenerateSource = 5,
            ConstPresetData = 6,
        };
    };

    // The settings in use; null until start-up sets it.
    static Settings *s_current;

    Settings(const QString &name, bool useFiles);

    QVariant &operator[](const QString &key) { return m_values[key]; }
    QHash<QString, QVariant> &values() { return m_values; }
    const QHash<QString, QVariant> &values() const { return m_values; }

    // An ini file that exists but is refused by fileRefusal() (a FIFO, a device, a folder,
    // a link to one, a file larger than MaxFileBytes) is neither read (its keys get their
    // defaults) nor written.
    void load();
    void save();
    // The ini files load() and save() leave alone for that reason.
    QStringList refusedFiles() const;

    // The two files hold some ten settings and, per category, a folder, two list paths,
    // two counts and two switches: about 9 KiB together, under 1 MiB even with every path
    // at the longest the system allows. Anything larger is no settings file, and reading it
    // costs seconds and memory many times its size.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    // Why the ini file at `path` is not used ("not a regular file", "larger than 4 MiB"):
    // empty when it is a regular file within MaxFileBytes, and when nothing is there.
    // Never opens the file.
    static QString fileRefusal(const QString &path);

    bool useFiles() const { return m_useFiles; }
    QString mainIniPath() const { return m_mainIniPath; }
    QString userIniPath() const { return m_userIniPath; }

    // Category name, "_", and the type's suffix; a type outside the enumeration gives
    // the name and "_" alone.
    static QString generatePsDataKey(kyv::vyro::sysex::PS::Category category, PsDataType::E type);

    // Makes a new file-backed settings object for `name` the current one. The previous
    // one stays alive: pages may still hold it.
    static void initialize(const QString &name);

    // The most rows a list of the category may show, for the count kinds PresetNumber and
    // UserNumber: the keyboard's sets of that memory type in the category (a row is a set
    // number); a category the model has none of may have as many as the longest such list
    // of any category. 0 for other kinds.
    static uint rowLimit(kyv::vyro::sysex::PS::Category category, PsDataType::E countKind);

    // The ".user.ini" beside a main ini file: its folder, its base name (up to the first
    // dot) and ".user.ini".
    static QString userIniPathFor(const QString &mainIniPath);

    // Directory the four list-path defaults start from.
    static QString listRoot();

private:
    void loadValue(QSettings &file, const QString &key, const QVariant &defaultValue);
    void saveValue(QSettings &file, const QString &key);

    // Visits every key in the fixed order with its file (true = main) and default.
    template <typename F>
    void forEachKey(F &&visit);

    QHash<QString, QVariant> m_values;
    QString m_mainIniPath;
    QString m_userIniPath;
    bool m_useFiles;
};

}  // namespace kyv::ted::data
