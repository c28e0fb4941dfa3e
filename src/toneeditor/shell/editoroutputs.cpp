#include "toneeditor/shell/editoroutputs.h"

#include "psdata/csourcegenerator.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/settings.h"
#include "toneeditor/tools/heavyprocessmessenger.h"
#include "toneeditor/tools/parameterlistgenerator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::Settings;

QString EditorOutputs::cSourceFilePath(const QString &pattern, Category category, MemType memType)
{
    const QString name = pattern.arg(PS::PsUtility::memTypeToString(memType).toLower(),
                                     PS::PsUtility::categoryInfo(category).name.toLower());
    const QString folder = Settings::s_current
        ? (*Settings::s_current)[QStringLiteral("SourceOutputPath")].toString()
        : QString();
    return QDir(folder).absoluteFilePath(name);
}

QString EditorOutputs::cSourceFilePath(Category category, MemType memType)
{
    return cSourceFilePath(QStringLiteral("ps_%1_%2.c"), category, memType);
}

QString EditorOutputs::groupHeaderFilePath(Category category, MemType memType)
{
    return cSourceFilePath(QStringLiteral("ps_%2_%1_group.h"), category, memType);
}

QString EditorOutputs::parameterListFileName(Category category, MemType memType)
{
    return QStringLiteral("ParameterList_%1_%2.csv")
        .arg(PS::PsUtility::categoryInfo(category).name.toLower(),
             PS::PsUtility::memTypeToString(memType).toLower());
}

QString EditorOutputs::bitPlacementFileName(Category category)
{
    return PS::PsUtility::categoryInfo(category).name.toLower() + QStringLiteral(".csv");
}

QString EditorOutputs::generate(const Work &work, QByteArray &bytes, bool &completed,
                                data::HeavyProcessMessenger &messenger)
{
    // Nothing a generator throws leaves here; it is told with the file's name.
    QBuffer buffer(&bytes);
    try {
        completed = work(&buffer, messenger);
    } catch (const QString &text) {
        return text;
    } catch (QFile::FileError code) {
        return QStringLiteral("file error %1").arg(int(code));
    } catch (int code) {
        return QStringLiteral("error %1").arg(code);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    return QString();
}

QString EditorOutputs::writeWhole(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("the folder cannot be made");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return QString();
}

void EditorOutputs::writeCSource(Category category, MemType memType, const QStringList &setPaths,
                                 QIODevice *device, bool isConst)
{
    data::CSourceGenerator::generate(category, memType, setPaths, device, isConst);
}

void EditorOutputs::writeGroupHeader(Category category, MemType memType, const data::PsDataList &list,
                                     QIODevice *device)
{
    data::CSourceGenerator::generateGroupHeader(category, memType, list, device);
}

bool EditorOutputs::writeParameterList(Category category, MemType memType, const QStringList &setPaths,
                                       QIODevice *device, data::HeavyProcessMessenger *messenger)
{
    return data::ParameterListGenerator::generate(category, memType, setPaths, device, messenger);
}

bool EditorOutputs::writeBitPlacement(Category category, QIODevice *device)
{
    const QStringList lines = data::PsAllParameterHandler::getParameterPlacement(category);
    if (lines.isEmpty())
        return false;
    if (!device->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw device->errorString();
    for (const QString &line : lines) {
        device->write(line.toLatin1());
        device->write("\n", 1);
    }
    device->close();
    return true;
}

}  // namespace kyv::ted::gui
