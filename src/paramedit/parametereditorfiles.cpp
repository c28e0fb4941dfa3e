/*
 * File handling for a Parameter Edit tab without widgets. Saving turns each set's container into
 * binary, one body per set in the given order, and hands the bodies to the category's ZqFile;
 * loading reads the file, verifies it, pairs its bodies with the sets by category and size, and
 * converts names to what the keyboard accepts. Failures come back as values, except the text-file
 * write, which shows the file-write message itself.
 */
#include "paramedit/parametereditorfiles.h"

#include "base/availablefilename.h"
#include "base/datacategory.h"
#include "base/settings.h"
#include "base/types/fileerrors.h"
#include "files/zqbodymatch.h"
#include "files/zqfile.h"
#include "psdata/availabledatanames.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "ui/messagedialog.h"

#include <QDateTime>
#include <QFileDevice>
#include <QFileInfo>

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;

QSharedPointer<kyv::vyro::file::ZqFile> ParameterEditorFiles::dataFile(PS::Category category, QString *filter)
{
    const kyv::vyro::data::DataCategory *dataCategory = kyv::vyro::data::DataCategory::fromPsId(category, 0);
    if (!dataCategory)
        return {};
    // A category whose formatter is not a ZqFile yields null and leaves the filter untouched.
    const auto file = dataCategory->getFileFormatter().dynamicCast<kyv::vyro::file::ZqFile>();
    // The filter reads as the file's description followed by the extension pattern in parentheses,
    // e.g. a ".ext" extension gives "(*.ext)".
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
        // The container reports a failed write by throwing a QFileDevice::FileError, which is
        // caught here.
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

QString ParameterEditorFiles::defaultFileName(const QString &setName, const QString &modelName,
                                              const QDateTime &now, const QString &extension)
{
    const QString name = setName.trimmed();
    // A blank name would make a hidden file of the bare extension.
    if (!name.isEmpty())
        return kyv::vyro::etc::AvailableFileName::get(name + extension);
    // The fallback is the model's trimmed name, an underscore, a timestamp of two-digit year,
    // month, day, a dash and hours, minutes, seconds, then the extension; AvailableFileName then
    // makes it usable.
    return kyv::vyro::etc::AvailableFileName::get(modelName.trimmed() + QLatin1Char('_') +
                                                  now.toString(QStringLiteral("yyMMdd-hhmmss")) + extension);
}

kyv::vyro::file::FileError::E ParameterEditorFiles::saveSets(kyv::vyro::file::ZqFile &file,
                                                             const QList<Set> &sets, const QString &path)
{
    QList<kyv::vyro::file::ZqFileBody> bodies;
    for (const Set &set : sets)
        bodies.append({set.category, PsAllParameterHandler::psDataToBinary(set.container)});
    file.setDataList(bodies);
    // The file's own save result is the caller's error code.
    return file.saveToFile(path);
}

ParameterEditorFiles::Loaded ParameterEditorFiles::loadSets(kyv::vyro::file::ZqFile &file,
                                                            const QString &path, const QList<Set> &sets)
{
    Loaded loaded;
    // An unreadable file has no version to compare: its own error comes first.
    loaded.readError = file.loadFromFile(path);
    if (loaded.readError != kyv::vyro::file::FileError::None) {
        loaded.fault = Loaded::Fault::Read;
        return loaded;
    }
    // A readable file whose contents fail verification is a format fault, not a read fault.
    if (!file.verifyData()) {
        loaded.fault = Loaded::Fault::Format;
        return loaded;
    }
    const QList<kyv::vyro::file::ZqFileBody> bodies = file.dataList();
    QList<kyv::vyro::file::ZqSetShape> shapes;
    // Each set's expected body size is the size its current container converts to, so a body must
    // match the data the tab holds now.
    for (const Set &set : sets)
        shapes.append({set.category, PsAllParameterHandler::psDataToBinary(set.container).size()});
    loaded.setOfBody = kyv::vyro::file::matchBodiesToSets(bodies, shapes);
    // An empty match means the bodies could not be paired with the sets one to one.
    if (loaded.setOfBody.isEmpty()) {
        loaded.fault = Loaded::Fault::Format;
        return loaded;
    }
    // A name written elsewhere may hold characters the keyboard cannot store or show: the
    // page shows and sends them as the keyboard's name rules replace them.
    for (qsizetype i = 0; i < loaded.setOfBody.size(); ++i)
        loaded.data.append(kyv::ted::data::AvailableDataNames::toAvailable(
            sets.at(loaded.setOfBody.at(i)).category, bodies.at(i).data));
    // On success setOfBody and data hold one entry per body, index for index: data[i] goes to set
    // setOfBody[i].
    return loaded;
}

}  // namespace kyv::ped::gui
