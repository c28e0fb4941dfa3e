/*
 * Builds the window's generated outputs: the C source with its group header, the parameter CSV,
 * the bit-placement table and the Store-dump source, and the paths they go to. Every output goes
 * through writeGenerated, which runs a generator into an in-memory buffer inside the runner's
 * work, beside the window. Only a complete, error-free and wanted result is written over the
 * target file as a whole. A throw from a generator becomes error text that is logged and warned
 * about. The runner and the `tell` and `warn` callbacks come from the constructor: `tell` reports
 * results and cancels, `warn` reports failures.
 */
#include "toneeditor/shell/editoroutputs.h"

#include "base/wholefilewriter.h"
#include "editor/errorlogform.h"
#include "psdata/csourcegenerator.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/settings.h"
#include "toneeditor/tools/heavyprocessmessenger.h"
#include "toneeditor/tools/parameterlistgenerator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::Settings;

namespace {

// "%1" takes the memory type's name and "%2" the category's, both lower case. So with Tone and
// Preset, "ps_%1_%2.c" gives "ps_preset_tone.c" and "ps_%2_%1_group.h" gives
// "ps_tone_preset_group.h".
QString editorOutputsFileName(const QString &pattern, PS::Category category, PS::MemType memType)
{
    return pattern.arg(PS::PsUtility::memTypeToString(memType).toLower(),
                       PS::PsUtility::categoryInfo(category).name.toLower());
}

}  // namespace

EditorOutputs::EditorOutputs(Category category, BesideRunner runner, Tell tell, Tell warn)
    : m_category(category)
    , m_runner(std::move(runner))
    , m_tell(std::move(tell))
    , m_warn(std::move(warn))
{ }

// Empty without current settings; QDir of an empty path is the current folder, so the paths built
// from it are then relative to the working directory.
QString EditorOutputs::sourceFolder()
{
    return Settings::s_current ? (*Settings::s_current)[QStringLiteral("SourceOutputPath")].toString()
                               : QString();
}

QString EditorOutputs::cSourceFilePath(const QString &pattern, Category category, MemType memType)
{
    return QDir(sourceFolder()).absoluteFilePath(editorOutputsFileName(pattern, category, memType));
}

QString EditorOutputs::cSourceFilePath(Category category, MemType memType)
{
    return cSourceFilePath(QStringLiteral("ps_%1_%2.c"), category, memType);
}

QString EditorOutputs::groupHeaderFilePath(Category category, MemType memType)
{
    return cSourceFilePath(QStringLiteral("ps_%2_%1_group.h"), category, memType);
}

// The arguments go in the opposite order to editorOutputsFileName: category first, then memory
// type, as in "ParameterList_tone_preset.csv".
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

// The generator writes into `bytes` through the buffer, so the target file is not touched here. An
// empty result means no throw; `completed` carries the generator's own answer and is left
// unchanged when it throws.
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

// The target's folder is made first, so an output folder that does not exist yet is not an error.
// The writer's text becomes the error text in writeGenerated, which treats it as success only when
// empty.
QString EditorOutputs::writeWhole(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("the folder cannot be made");
    return vyro::etc::WholeFileWriter::writeFile(path, bytes);
}

void EditorOutputs::writeCSource(Category category, MemType memType, const QStringList &setPaths,
                                 QIODevice *device, bool isConst)
{
    data::CSourceGenerator::generate(category, memType, setPaths, device, isConst,
                                     data::CSourceGenerator::Values::ReadAsSetFiles);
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
    // An empty answer returns before the device is opened, so nothing is written and no file is
    // truncated.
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

// `worthWriting` is asked after the generator ran, so it can depend on what the generator found;
// without it every completed result is written.
bool EditorOutputs::writeGenerated(const QString &path, const QString &subject, bool cancelable,
                                   const Work &work, const std::function<bool()> &worthWriting) const
{
    QByteArray bytes;
    QString error;
    bool completed = true;
    bool worth = true;
    // The runner's false ends here with no message of its own. `error`, `completed` and `worth`
    // are captured by reference and read only after the runner returns.
    if (!m_runner(subject, cancelable,
                  [&](data::HeavyProcessMessenger &messenger, const std::atomic<bool> &) {
                      error = generate(work, bytes, completed, messenger);
                      worth = !worthWriting || worthWriting();
                      // Written beside the window too: the file is synced to disk before
                      // it takes the old one's place.
                      if (error.isEmpty() && completed && worth)
                          error = writeWhole(path, bytes);
                  }))
        return false;
    // A generator that returned false without throwing was canceled; the old file stays as it was.
    if (error.isEmpty() && !completed) {
        m_tell(subject + QStringLiteral(" canceled: nothing was written."));
        return false;
    }
    // Nothing was written, yet this is no failure: the caller tells the user why, as
    // outputBitPlacement does.
    if (error.isEmpty() && !worth)
        return true;
    if (!error.isEmpty()) {
        // The full path is logged; the user's warning names only the file.
        ErrorLogForm::append(path, QStringLiteral("Output Error: ") + error);
        m_warn(QStringLiteral("%1 could not be written: %2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    return true;
}

void EditorOutputs::tellWritten(const QString &path) const
{
    const QFileInfo written(path);
    m_tell(QStringLiteral("Wrote %1 to %2.")
               .arg(written.fileName(), QDir::toNativeSeparators(written.absolutePath())));
}

void EditorOutputs::outputCSource(MemType memType, const QStringList &setPaths, const data::PsDataList &list,
                                  bool isConst, const QString &folder) const
{
    const QString subject = QString::fromLatin1(kCSource);
    const Category category = m_category;
    const QString source =
        QDir(folder).absoluteFilePath(editorOutputsFileName(QStringLiteral("ps_%1_%2.c"), category, memType));
    const QString header = QDir(folder).absoluteFilePath(
        editorOutputsFileName(QStringLiteral("ps_%2_%1_group.h"), category, memType));
    // When the source cannot be written, no header is attempted, so a failed source never sits
    // beside a new header.
    if (!writeGenerated(source, subject, false, [&](QIODevice *device, data::HeavyProcessMessenger &) {
            writeCSource(category, memType, setPaths, device, isConst);
            return true;
        }))
        return;
    // The header is written for every list: one without groups gets an empty header,
    // never the header of an earlier list. The list itself is handed on, since a copy
    // keeps only its names; nothing changes it while the generator runs, as the window
    // takes no input meanwhile.
    const bool headerWritten =
        writeGenerated(header, subject, false, [&](QIODevice *device, data::HeavyProcessMessenger &) {
            writeGroupHeader(category, memType, list, device);
            return true;
        });
    // The header's failure was already warned about in writeGenerated, so only the source is
    // reported as written.
    if (!headerWritten)
        return tellWritten(source);
    const QFileInfo written(source);
    m_tell(QStringLiteral("Wrote %1 and %2 to %3.")
               .arg(written.fileName(), QFileInfo(header).fileName(),
                    QDir::toNativeSeparators(written.absolutePath())));
}

void EditorOutputs::outputParameterList(MemType memType, const QStringList &setPaths,
                                        const QString &folder) const
{
    const Category category = m_category;
    const QString path = QDir(folder).absoluteFilePath(parameterListFileName(category, memType));
    // The only cancelable output: the generator gets the messenger and may stop early, which
    // leaves the earlier CSV in place.
    if (writeGenerated(path, QString::fromLatin1(kParameterList), true,
                       [&](QIODevice *device, data::HeavyProcessMessenger &messenger) {
                           return writeParameterList(category, memType, setPaths, device, &messenger);
                       }))
        tellWritten(path);
}

void EditorOutputs::outputBitPlacement(const QString &folder) const
{
    const QString operation = QString::fromLatin1(kBitPlacement);
    bool answered = true;
    const Category category = m_category;
    const QString path = QDir(folder).absoluteFilePath(bitPlacementFileName(category));
    // Without every placement the earlier table, if any, stays: an empty one would pack
    // nothing right.
    if (!writeGenerated(
            path, operation, false,
            [&](QIODevice *device, data::HeavyProcessMessenger &) {
                // A false answer here means writeBitPlacement returned before opening the device.
                // The work still returns true, so the cancel message is not shown; the worth check
                // below keeps the file from being written.
                answered = writeBitPlacement(category, device);
                return true;
            },
            [&answered] { return answered; }))
        return;
    // Reached with `answered` false only when writeGenerated skipped the write and returned true.
    if (!answered)
        m_tell(operation + QStringLiteral(" failed: the keyboard did not tell every placement."));
    else
        tellWritten(path);
}

void EditorOutputs::outputStoreDump(const QStringList &files, const QString &path) const
{
    const Category category = m_category;
    // The Store dump always uses the Preset memory type and const data. It goes to the caller's
    // `path` instead of a name built from the category.
    if (writeGenerated(path, QString::fromLatin1(kStoreDump), false,
                       [&](QIODevice *device, data::HeavyProcessMessenger &) {
                           writeCSource(category, PS::Preset, files, device, true);
                           return true;
                       }))
        tellWritten(path);
}

}  // namespace kyv::ted::gui
