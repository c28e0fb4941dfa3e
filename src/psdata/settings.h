#pragma once

#include "catalogue/psutility.h"

#include <QHash>
#include <QSettings>
#include <QString>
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

    void load();
    void save();

    bool useFiles() const { return m_useFiles; }
    QString mainIniPath() const { return m_mainIniPath; }
    QString userIniPath() const { return m_userIniPath; }

    // Category name, "_", and the type's suffix; a type outside the enumeration gives
    // the name and "_" alone.
    static QString generatePsDataKey(kyv::vyro::sysex::PS::Category category, PsDataType::E type);

    // Makes a new file-backed settings object for `name` the current one. The previous
    // one stays alive: pages may still hold it.
    static void initialize(const QString &name);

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
