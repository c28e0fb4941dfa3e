/*
 * Holds the editor's settings in one hash and, when files are in use, ties them to a main ini file
 * and a ".user.ini" file. forEachKey() fixes every known key, the file it belongs to and its
 * default. load() and save() both walk that list, so the two files always split the keys the same
 * way. The constructor picks the paths, loads and then saves at once. initialize() installs a new
 * file-backed object as s_current.
 */
#include "psdata/settings.h"

#include "psdata/pstextfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace kyv::ted::data {

using kyv::vyro::sysex::PS::Category;
using kyv::vyro::sysex::PS::PsCategoryInfo;
using kyv::vyro::sysex::PS::PsUtility;

Settings *Settings::s_current = nullptr;

namespace {

// Indexed by the PsDataType::E value, so this order must stay in step with the enumeration's
// values 0 to 6.
const char *const kPsDataSuffixes[] = {
    "Directory", "PresetList", "UserList", "PresetNumber", "UserNumber", "GenerateSource", "ConstPresetData",
};

QString joinPath(const QString &dir, const QString &file)
{
    return QDir(dir).filePath(file);
}

// An ini file is read and written only when it is missing or a regular file (a link to
// one is followed) of a settings file's size: reading a FIFO blocks for ever, a save would
// replace whatever the name (or a link's target) held, a device node included, and a file
// of hundreds of MiB holds the start for seconds and would be written over by the defaults.
bool settingsFileUsable(const QString &path)
{
    // An empty refusal counts as usable, and that also covers a path with nothing there.
    return Settings::fileRefusal(path).isEmpty();
}

}  // namespace

// With useFiles false, no paths are set and nothing is loaded, so the hash starts empty.
Settings::Settings(const QString &name, bool useFiles)
    : m_useFiles(useFiles)
{
    if (!m_useFiles)
        return;
    const QFileInfo named(name);
    // The given name is used only when something exists there. Its user file takes the base name
    // up to the first dot: "/a/my.conf.ini" gives "/a/my.user.ini". Otherwise both files are named
    // after the program and placed in the application's folder.
    if (!name.isEmpty() && named.exists()) {
        m_mainIniPath = named.absoluteFilePath();
        m_userIniPath = userIniPathFor(m_mainIniPath);
    } else {
        const QString program = QCoreApplication::arguments().value(0);
        const QString base = QFileInfo(program).baseName();
        const QString dir = QCoreApplication::applicationDirPath();
        m_mainIniPath = joinPath(dir, base + QStringLiteral(".ini"));
        m_userIniPath = joinPath(dir, base + QStringLiteral(".user.ini"));
    }
    // Saving right after loading writes each key's loaded or default value, so a missing usable
    // file is created filled with defaults.
    load();
    save();
}

// Negative counts count as 0. Example: for a category whose own count is 0, the result is the
// largest count of that kind across all categories.
uint Settings::rowLimit(Category category, PsDataType::E countKind)
{
    if (countKind != PsDataType::PresetNumber && countKind != PsDataType::UserNumber)
        return 0;
    const auto count = [countKind](const PsCategoryInfo &info) {
        return uint(std::max(0, countKind == PsDataType::PresetNumber ? info.presetCount : info.userCount));
    };
    const uint own = count(PsUtility::categoryInfo(category));
    if (own > 0)
        return own;
    uint longest = 0;
    for (const PsCategoryInfo &info : PsUtility::categoryList())
        longest = std::max(longest, count(info));
    return longest;
}

QString Settings::userIniPathFor(const QString &mainIniPath)
{
    const QFileInfo named(mainIniPath);
    return joinPath(named.absolutePath(), named.baseName() + QStringLiteral(".user.ini"));
}

QString Settings::listRoot()
{
    return QStringLiteral("List/");
}

// Only the per-category folder, list paths and counts go to the main file; every other key goes to
// the user file.
template <typename F>
void Settings::forEachKey(F &&visit)
{
    const QString root = listRoot();
    visit(false, QStringLiteral("SourceOutputPath"), QVariant(QStringLiteral("Source")));
    visit(false, QStringLiteral("LfoWaveListPath"), QVariant(root + QStringLiteral("lfowave.lst")));
    visit(false, QStringLiteral("TableListPath"), QVariant(root + QStringLiteral("table.lst")));
    visit(false, QStringLiteral("FilterTableListPath"), QVariant(root + QStringLiteral("filter_table.lst")));
    visit(false, QStringLiteral("DspListPath"), QVariant(root + QStringLiteral("DSP/dsp.lst")));
    visit(false, QStringLiteral("MidiInDevice"), QVariant(QString()));
    visit(false, QStringLiteral("MidiOutDevice"), QVariant(QString()));
    visit(false, QStringLiteral("ToneSyncPart"), QVariant(0));
    visit(false, QStringLiteral("MidiThru"), QVariant(QString()));
    visit(false, QStringLiteral("LogSentMidiMessages"), QVariant(QString()));
    for (const PsCategoryInfo &info : PsUtility::categoryList()) {
        const Category c = info.category;
        visit(true, generatePsDataKey(c, PsDataType::Directory), QVariant(QStringLiteral("Data")));
        visit(true, generatePsDataKey(c, PsDataType::PresetList),
              QVariant(QStringLiteral("List/Preset") + info.name + QStringLiteral(".lst")));
        visit(true, generatePsDataKey(c, PsDataType::UserList),
              QVariant(QStringLiteral("List/User") + info.name + QStringLiteral(".lst")));
        visit(true, generatePsDataKey(c, PsDataType::PresetNumber), QVariant(int(info.presetCount)));
        visit(true, generatePsDataKey(c, PsDataType::UserNumber), QVariant(int(info.userCount)));
        visit(false, generatePsDataKey(c, PsDataType::GenerateSource), QVariant(true));
        visit(false, generatePsDataKey(c, PsDataType::ConstPresetData), QVariant(true));
    }
}

// The limit here is Settings::MaxFileBytes, not PsTextFile's limits for sets and lists.
QString Settings::fileRefusal(const QString &path)
{
    return PsTextFile::readRefusal(path, MaxFileBytes);
}

// Files that do not exist are never listed, because their refusal is empty.
QStringList Settings::refusedFiles() const
{
    QStringList refused;
    if (!m_useFiles)
        return refused;
    for (const QString &path : {m_mainIniPath, m_userIniPath})
        if (!settingsFileUsable(path))
            refused.append(path);
    return refused;
}

void Settings::load()
{
    if (!m_useFiles)
        return;
    // A file that is not read is not even handed to QSettings, which would open it.
    std::optional<QSettings> mainFile;
    std::optional<QSettings> userFile;
    // A refused file is never handed to QSettings, so its keys take their defaults in load().
    if (settingsFileUsable(m_mainIniPath))
        mainFile.emplace(m_mainIniPath, QSettings::IniFormat);
    if (settingsFileUsable(m_userIniPath))
        userFile.emplace(m_userIniPath, QSettings::IniFormat);
    // QSettings::value returns the default for a key the file lacks, so every key ends up in
    // m_values either way.
    forEachKey([&](bool inMain, const QString &key, const QVariant &def) {
        std::optional<QSettings> &file = inMain ? mainFile : userFile;
        if (file)
            loadValue(*file, key, def);
        else
            m_values[key] = def;
    });
}

void Settings::save()
{
    if (!m_useFiles)
        return;
    // Usability is checked again here rather than taken from load(), so a file that has become a
    // FIFO or grown too large since then is not written.
    const bool mainUsable = settingsFileUsable(m_mainIniPath);
    const bool userUsable = settingsFileUsable(m_userIniPath);
    if (mainUsable) {
        QSettings mainFile(m_mainIniPath, QSettings::IniFormat);
        forEachKey([&](bool inMain, const QString &key, const QVariant &) {
            if (inMain)
                saveValue(mainFile, key);
        });
        mainFile.sync();
    }
    if (userUsable) {
        QSettings userFile(m_userIniPath, QSettings::IniFormat);
        forEachKey([&](bool inMain, const QString &key, const QVariant &) {
            if (!inMain)
                saveValue(userFile, key);
        });
        userFile.sync();
    }
}

void Settings::loadValue(QSettings &file, const QString &key, const QVariant &defaultValue)
{
    m_values[key] = file.value(key, defaultValue);
}

// operator[] on the hash inserts an empty value for a key removed since load(), and that empty
// value is what gets written.
void Settings::saveValue(QSettings &file, const QString &key)
{
    file.setValue(key, m_values[key]);
}

// Example: a category named "X" with UserList gives "X_UserList", and an out-of-range type gives
// "X_".
QString Settings::generatePsDataKey(Category category, PsDataType::E type)
{
    QString key = PsUtility::categoryInfo(category).name + QLatin1Char('_');
    const int t = static_cast<int>(type);
    if (t >= 0 && t < int(std::size(kPsDataSuffixes)))
        key += QLatin1String(kPsDataSuffixes[t]);
    return key;
}

// Construction loads and saves, so this call already reads and writes both ini files.
void Settings::initialize(const QString &name)
{
    s_current = new Settings(name, true);
}

}  // namespace kyv::ted::data
