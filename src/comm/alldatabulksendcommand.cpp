/*
 * Restores the all-data backup. The whole backup is read from the device and checked against the
 * model's block sizes and the sizes the keyboard reports. It is then cut into one send block per
 * size, interleaved with display images, and sent in one session that processEnd closes with EBS.
 */
#include "comm/alldatabulksendcommand.h"

#include "midi/devicehandler.h"
#include "midi/scmencoder.h"

namespace kyv::vyro::comm {

using namespace sysex::PS;

AllDataBulkSendCommand::AllDataBulkSendCommand(midi::DeviceHandler *handler, QIODevice *device, QObject *parent)
    : BulkSendCommand(handler, All, 0, device, parent)
{
}

QList<BulkDumpBlock> AllDataBulkSendCommand::divideBlock(QByteArray data) const
{
    QList<BulkDumpBlock> blocks;
    qsizetype offset = 0;
    for (qsizetype i = 0; i < m_allDataBlockSizes.size(); ++i) {
        const qsizetype size = m_allDataBlockSizes[i];
        // Data past the end gives short or empty pieces; sizes 100 and 50 with 120 bytes give
        // pieces of 100 and 20 bytes.
        const QByteArray piece = offset < data.size() ? data.mid(offset, size) : QByteArray();
        offset += size;
        blocks.append(BulkDumpBlock(BulkDumpBlock::Direction::Send, m_category, quint32(i), Store, piece, 0,
                                    quint32(m_packetLength)));
    }
    return blocks;
}

void AllDataBulkSendCommand::processInitial()
{
    if (openSession() == 0)
        return;

    QByteArray bytes;
    // A device that fails to open leaves bytes empty, which the size check below refuses unless
    // every size is zero.
    if (m_device && m_device->open(QIODevice::ReadOnly)) {
        bytes = m_device->readAll();
        m_device->close();
    }

    // A backup whose size is not the model's would put its bytes into the wrong
    // blocks of the keyboard's memory; it is refused before anything is sent.
    qint64 expected = 0;
    for (unsigned int size : std::as_const(m_allDataBlockSizes))
        expected += size;
    if (m_allDataBlockSizes.isEmpty() || bytes.size() != expected
        || (!m_bodySizes.isEmpty() && m_bodySizes != m_allDataBlockSizes)) {
        setErrorCode(CommandErrorCode::Format);
        setStatus(Status::Failed);
        return;
    }

    const QList<unsigned int> sizes = getBlockSizes(All);
    if (isDone())
        return;
    if (sizes != m_allDataBlockSizes) {
        setErrorCode(CommandErrorCode::Format);
        setStatus(Status::Failed);
        return;
    }

    m_blocks = divideBlock(bytes);
    for (qsizetype i = 0; i < m_lcdDataList.size(); ++i) {
        const BulkDumpBlock image(BulkDumpBlock::Direction::Send, LcdController, 0, User, m_lcdDataList[i], 0,
                                  quint32(m_packetLength));
        // Images go to even positions: with blocks D0 D1 D2 and images I0 to I3, inserting at 0,
        // 2, 4 and 6 gives I0 D0 I1 D1 I2 D2 I3, and qMin appends any surplus images.
        m_blocks.insert(qMin(2 * i, m_blocks.size()), image);
    }
    m_number = 0;
    m_lcdWait = m_firstImageWait;
    startSession();
}

void AllDataBulkSendCommand::processEnd()
{
    const bool ended = m_status == Status::End;
    BulkSendCommand::processEnd();
    closeAllDataSession(ended, int(m_allDataBlockSizes.size()));
}

}  // namespace kyv::vyro::comm

#include "moc_alldatabulksendcommand.cpp"
