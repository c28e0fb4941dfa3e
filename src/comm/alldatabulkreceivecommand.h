#pragma once

#include "comm/bulkreceivecommand.h"

namespace kyv::vyro::comm {

// Reads the keyboard's all-data backup (category All) block by block into one byte
// stream, each block behind a display image of its own sub-session, and closes the
// session with EBS. The keyboard must report the model's block sizes.
class AllDataBulkReceiveCommand : public BulkReceiveCommand
{
    Q_OBJECT

public:
    AllDataBulkReceiveCommand(midi::DeviceHandler *handler, QIODevice *device, QObject *parent = nullptr);

    void processInitial() override;
    void processEnd() override;

    void setAllDataBlockSizes(const QList<unsigned int> &sizes) { m_allDataBlockSizes = sizes; }

protected:
    QList<unsigned int> m_allDataBlockSizes;
};

}  // namespace kyv::vyro::comm
