#pragma once

#include "comm/bulksendcommand.h"

namespace kyv::vyro::comm {

// Restores the keyboard's all-data backup (category All): the backup bytes cut into
// the model's fixed blocks, a display image before each block and one after the last,
// all in one session, closed with EBS. The backup must match the model's block sizes,
// and the keyboard must report the same sizes, or nothing is sent.
class AllDataBulkSendCommand : public BulkSendCommand
{
    Q_OBJECT

public:
    AllDataBulkSendCommand(midi::DeviceHandler *handler, QIODevice *device, QObject *parent = nullptr);

    void processInitial() override;
    void processEnd() override;

    QList<BulkDumpBlock> divideBlock(QByteArray data) const;

    void setAllDataBlockSizes(const QList<unsigned int> &sizes) { m_allDataBlockSizes = sizes; }
    // The sizes of the backup's bodies when the caller has them one by one (a backup
    // file): they must be the model's block sizes, not just add up to their sum.
    void setBodySizes(const QList<unsigned int> &sizes) { m_bodySizes = sizes; }
    // Pause after the first image, so that the keyboard shows it before the data (1000 ms).
    int firstImageWait() const { return m_firstImageWait; }
    void setFirstImageWait(int milliseconds) { m_firstImageWait = milliseconds; }

protected:
    QList<unsigned int> m_allDataBlockSizes;
    QList<unsigned int> m_bodySizes;
    int m_firstImageWait = 1000;
};

}  // namespace kyv::vyro::comm
