#include "psdata/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kyv::ted::data {

using kyv::vyro::sysex::PS::Category;
using kyv::vyro::sysex::PS::PsCategoryInfo;
using kyv::vyro::sysex::PS::PsUtility;

Settings *Settings::s_current = nullptr;

namespace {

const char *const kPsDataSuffixes[] = {
    "Directory", "PresetList", "UserList", "PresetNumber", "UserNumber", "GenerateSource", "ConstPresetData",
};

QString joinPath(const QString &dir, const QString &file)
{
    return QDir(dir).filePath(file);
}

}  // namespace

Settings::Settings(const QString &name, bool useFiles)
    : m_useFiles(useFiles)
{
    if (!m_useFiles)
        return;
    const QFileInfo named(name);
    if (!name.isEmpty() && named.exists()) {
        m_mainIniPath = named.absoluteFilePath();
        m_userIniPath = joinPath(named.absolutePath(), named.baseName() + QStringLiteral(".user.ini"));
    } else {
        const QString program = QCoreApplication::arguments().value(0);
        const QString base = QFileInfo(program).baseName();
        const QString dir = QCoreApplication::applicationDirPath();
        m_mainIniPath = joinPath(dir, base + QStringLiteral(".ini"));
        m_userIniPath = joinPath(dir, base + QStringLiteral(".user.ini"));
    }
    load();
    save();
}

QString Settings::listRoot()
{
    return QStringLiteral("List/");
}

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

void Settings::load()
{
    if (!m_useFiles)
        return;
    QSettings mainFile(m_mainIniPath, QSettings::IniFormat);
    QSettings userFile(m_userIniPath, QSettings::IniFormat);
    forEachKey([&](bool inMain, const QString &key, const QVariant &def) {
        loadValue(inMain ? mainFile : userFile, key, def);
    });
}

void Settings::save()
{
    if (!m_useFiles)
        return;
    QSettings mainFile(m_mainIniPath, QSettings::IniFormat);
    QSettings userFile(m_userIniPath, QSettings::IniFormat);
    forEachKey([&](bool inMain, const QString &key, const QVariant &) { saveValue(inMain ? mainFile : userFile, key); });
    mainFile.sync();
    userFile.sync();
}

void Settings::loadValue(QSettings &file, const QString &key, const QVariant &defaultValue)
{
    m_values[key] = file.value(key, defaultValue);
}

void Settings::saveValue(QSettings &file, const QString &key)
{
    file.setValue(key, m_values[key]);
}

QString Settings::generatePsDataKey(Category category, PsDataType::E type)
{
    QString key = PsUtility::categoryInfo(category).name + QLatin1Char('_');
    const int t = static_cast<int>(type);
    if (t >= 0 && t < int(std::size(kPsDataSuffixes)))
        key += QLatin1String(kPsDataSuffixes[t]);
    return key;
}

void Settings::initialize(const QString &name)
{
    s_current = new Settings(name, true);
}

}  // namespace kyv::ted::data
