#include "paramedit/parametereditorfiles.h"

#include "base/datacategory.h"
#include "base/settings.h"
#include "base/types/fileerrors.h"
#include "files/zqfile.h"
#include "psdata/psdatacontainer.h"
#include "ui/messagedialog.h"

#include <QFileDevice>
#include <QFileInfo>

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;

QSharedPointer<kyv::vyro::file::ZqFile> ParameterEditorFiles::dataFile(PS::Category category, QString *filter)
{
    const kyv::vyro::data::DataCategory *dataCategory = kyv::vyro::data::DataCategory::fromPsId(category, 0);
    if (!dataCategory)
        return {};
    const auto file = dataCategory->getFileFormatter().dynamicCast<kyv::vyro::file::ZqFile>();
    if (file && filter)
        *filter = QStringLiteral("%1 (*%2)").arg(file->description(), dataCategory->fileExtension());
    return file;
}

QString ParameterEditorFiles::mainDataDirectory()
{
    return kyv::vyro::etc::Settings::get()->m_mainDataDirectory;
}

bool ParameterEditorFiles::saveSet(const PsDataContainer *container, const QString &path)
{
    try {
        container->save(path);
    } catch (QFileDevice::FileError) {
        // Messages name the file, as every other file message does.
        kyv::vyro::gui::MessageDialog::request(kyv::vyro::file::FileError::Write, QFileInfo(path).fileName());
        return false;
    }
    return true;
}

QString ParameterEditorFiles::categoryName(PS::Category category)
{
    return PS::PsUtility::categoryInfo(category).name;
}

}  // namespace kyv::ped::gui
