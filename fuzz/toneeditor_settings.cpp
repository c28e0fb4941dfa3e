// Feeds arbitrary bytes to the tone editor's settings and name-list readers as the editor
// windows use them: the bytes as both ini files of the settings (read, then written back
// and read again), and as the list file of every category, padded to the row count the
// settings give, bounded as the window bounds it.
#include "fuzztemp.h"

#include "catalogue/psutility.h"
#include "psdata/psdatalist.h"
#include "psdata/pstextfile.h"
#include "psdata/settings.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataList;
using kyv::ted::data::PsTextFile;
using kyv::ted::data::Settings;

// What the window does with a list file and its row count (see EditorFormBase).
void settingsFuzzRows(Settings &settings, PS::Category category, Settings::PsDataType::E countKind,
                      const QString &listPath)
{
    const uint limit = Settings::rowLimit(category, countKind);
    const uint count = qMin(settings[Settings::generatePsDataKey(category, countKind)].toUInt(), limit);
    PsDataList list;
    if (PsTextFile::readRefusal(listPath, PsTextFile::MaxListFileBytes).isEmpty()) {
        try {
            list.load(listPath);
        } catch (QFile::FileError) {
            list = PsDataList();
        }
    }
    if (count == 0)
        return;
    list.appendNa(int(count), PsDataList::Overflow::AppendOneNa);
    if (list.names().size() < qsizetype(count))
        std::abort();  // every row shows a name
    for (const auto &group : list.groups())
        if (group.first < 0 || group.first > list.names().size())
            std::abort();  // a group starts at a name of the list, or at its end
    (void)settings[Settings::generatePsDataKey(category, Settings::PsDataType::GenerateSource)].toBool();
    (void)settings[Settings::generatePsDataKey(category, Settings::PsDataType::ConstPresetData)].toBool();
    (void)settings[Settings::generatePsDataKey(category, Settings::PsDataType::Directory)].toString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzztemp::folder().isValid())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString ini = fuzztemp::path(QStringLiteral("ToneEditor.ini"));
    const QString user = fuzztemp::path(QStringLiteral("ToneEditor.user.ini"));
    const QString list = fuzztemp::path(QStringLiteral("List.lst"));
    if (!fuzztemp::write(ini, bytes) || !fuzztemp::write(user, bytes) || !fuzztemp::write(list, bytes))
        return 0;

    {
        Settings settings(ini, true);
        if (settings.userIniPath() != user || !settings.refusedFiles().isEmpty())
            std::abort();
        for (const PS::PsCategoryInfo &info : PS::PsUtility::categoryList()) {
            settingsFuzzRows(settings, info.category, Settings::PsDataType::PresetNumber, list);
            settingsFuzzRows(settings, info.category, Settings::PsDataType::UserNumber, list);
        }
        (void)settings[QStringLiteral("SourceOutputPath")].toString();
        (void)settings[QStringLiteral("ToneSyncPart")].toInt();
        (void)settings[QStringLiteral("MidiInDevice")].toString();
    }
    // What a run wrote back is what the next run reads.
    Settings again(ini, true);
    (void)again[QStringLiteral("Tone_PresetNumber")].toUInt();
    return 0;
}
