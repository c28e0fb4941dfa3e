/*
 * Implements the communicator's SD-card command factory by constructing the three concrete command
 * types and handing each back as a shared AbstractCommand. connectConversionControls is the one
 * step that needs a concrete type: it reaches the wave-copy command's converter and wires the
 * cancel and suspend signals to it. registerSdCardCommandFactory installs a single static
 * instance, so the installed pointer stays valid for the life of the process.
 */
#include "files/zqsdcardcommandfactory.h"

#include "base/checkedconnect.h"
#include "files/audio/waveconverter.h"
#include "files/filecopycommand.h"
#include "files/recordedaudioexportcommand.h"
#include "files/wavefilecopytosdcommand.h"

namespace kyv::vyro::file {

using comm::AbstractCommand;

QSharedPointer<AbstractCommand> ZqSdCardCommandFactory::createFileCopy(const QString &sourcePath,
                                                                       const QString &name, const QString &suffix,
                                                                       const QDir &destinationFolder,
                                                                       quint64 byteLimit) const
{
    // The second constructor argument is an empty string, and the argument order differs from this
    // method's parameter order, so check both when editing.
    return QSharedPointer<AbstractCommand>(
        new comm::FileCopyCommand(sourcePath, QString(), byteLimit, destinationFolder, name, suffix));
}

QSharedPointer<AbstractCommand> ZqSdCardCommandFactory::createWaveFileCopyToSd(const QString &sourcePath,
                                                                               const QDir &cardFolder,
                                                                               int playOnlyIndex,
                                                                               quint64 byteLimit) const
{
    return QSharedPointer<AbstractCommand>(
        new comm::WaveFileCopyToSdCommand(sourcePath, cardFolder, playOnlyIndex, byteLimit));
}

QSharedPointer<AbstractCommand> ZqSdCardCommandFactory::createRecordedAudioExport(const QString &cardFilePath,
                                                                                  const QString &exportName,
                                                                                  const QDir &exportFolder,
                                                                                  quint64 byteLimit) const
{
    return QSharedPointer<AbstractCommand>(
        new comm::RecordedAudioExportCommand(cardFilePath, byteLimit, exportName, exportFolder));
}

bool ZqSdCardCommandFactory::connectConversionControls(AbstractCommand *command, QObject *canceller,
                                                       const char *cancelSignal, QObject *suspender,
                                                       const char *suspendSignal) const
{
    // Only a wave copy has a converter; any other command, or null, returns false with nothing
    // connected.
    auto *copy = qobject_cast<comm::WaveFileCopyToSdCommand *>(command);
    if (!copy)
        return false;
    audio::WaveConverter *converter = copy->converter();
    // The converter connects these itself to each sample-rate conversion it starts.
    if (canceller && !converter->setCanceller(canceller, cancelSignal))
        return false;
    if (suspender && !converter->setSuspender(suspender, suspendSignal))
        return false;
    // Besides being handed to the converter, the suspend signal also goes straight to the
    // converter's own slot; a direct connection runs that slot on the emitting thread, and a
    // failed connection becomes the result.
    if (suspender && suspendSignal)
        return etc::connectChecked(suspender, suspendSignal, converter, SLOT(suspendChangeRequired(bool)),
                                   Qt::DirectConnection);
    return true;
}

void registerSdCardCommandFactory()
{
    // A function-local static is constructed once, even when first calls race, so every call
    // passes the same address.
    static const ZqSdCardCommandFactory factory;
    comm::SdCardCommandFactory::setInstance(&factory);
}

}  // namespace kyv::vyro::file
