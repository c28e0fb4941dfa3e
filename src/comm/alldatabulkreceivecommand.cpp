/*
 * Receives the all-data backup. It opens a session and the receive device, and refuses the
 * transfer unless the keyboard reports exactly the model's block sizes. It then builds one send
 * block with a display image and one receive block for each size, and starts the session. The end
 * step closes the session with EBS only after a clean end.
 */
#include "comm/alldatabulkreceivecommand.h"

#include "midi/devicehandler.h"
#include "midi/scmencoder.h"

namespace kyv::vyro::comm {

using namespace sysex::PS;

AllDataBulkReceiveCommand::AllDataBulkReceiveCommand(midi::DeviceHandler *handler, QIODevice *device,
                                                     QObject *parent)
    : BulkReceiveCommand(handler, All, 0, device, parent)
{
}

void AllDataBulkReceiveCommand::processInitial()
{
    if (openSession() == 0)
        return;

    if (!openReceiveDevice())
        return;

    const QList<unsigned int> sizes = getBlockSizes(All);
    // A failed size request can leave the command done; nothing is set up then.
    if (isDone())
        return;
    if (sizes != m_allDataBlockSizes) {
        setErrorCode(CommandErrorCode::Communication);
        setStatus(Status::Failed);
        return;
    }

    m_blocks.clear();
    m_receiveSizes.clear();
    for (qsizetype i = 0; i < m_allDataBlockSizes.size(); ++i) {
        // Without images the image blocks are empty and skipped.
        const QByteArray image = m_lcdDataList.isEmpty() ? QByteArray() : m_lcdDataList[i % m_lcdDataList.size()];
        m_blocks.append(BulkDumpBlock(BulkDumpBlock::Direction::Send, LcdController, 0, User, image, 0,
                                      quint32(m_packetLength)));
        m_blocks.append(BulkDumpBlock(BulkDumpBlock::Direction::Receive, m_category, quint32(i), Store, QByteArray(),
                                      m_allDataBlockSizes[i], quint32(m_packetLength)));
        m_receiveSizes.append(m_allDataBlockSizes[i]);
    }

    startSession();
}

void AllDataBulkReceiveCommand::processEnd()
{
    // Read before the base end step runs, so EBS depends on how the transfer itself ended.
    const bool ended = m_status == Status::End;
    BulkReceiveCommand::processEnd();
    closeAllDataSession(ended, int(m_allDataBlockSizes.size()));
}

}  // namespace kyv::vyro::comm

#include "moc_alldatabulkreceivecommand.cpp"
