#pragma once

#include "files/abstractfile.h"

#include <QList>

namespace kyv::vyro::data {
class DataCategory;
}

namespace kyv::vyro::file {

// The older common data format: a 276-byte header (data id, 8-character model name,
// body size, data type stored big endian, 64 block sizes), then the body. Only read
// now, as DSP data of earlier files.
class CommonFormatFile : public AbstractFile
{
public:
    static constexpr int HeaderSize = 276;
    static constexpr int BlockSizeCount = 64;

    void initialize() override;
    Error::E load(QByteArray bytes) override;
    Error::E save(QByteArray &out) const override;
    bool verifyData() const override;
    int surplusSize() const override;

    virtual bool verifySpecificData() const;
    virtual QString correctDataId() const = 0;
    virtual const data::DataCategory *dataCategory() const = 0;

    QString modelName() const { return m_modelName; }
    quint32 dataType() const { return m_dataType; }
    QList<quint32> dataBlockSizes() const { return m_blockSizes; }
    // Takes the list, padded with zeros (or cut) to 64 entries.
    void setDataBlockSizes(const QList<quint32> &sizes);

    static QString getString(const QByteArray &bytes, int first, int count);
    static QString getDataId(const QByteArray &bytes);
    static QString getModelName(const QByteArray &bytes);
    static quint32 getUnsigned(const QByteArray &bytes, int offset);
    static quint32 getDataSize(const QByteArray &bytes);
    static quint32 getDataType(const QByteArray &bytes);
    static QList<quint32> getDataBlockSizes(const QByteArray &bytes);
    static quint32 changeEndian(quint32 value);

protected:
    QString m_dataId;
    QString m_modelName;
    quint32 m_dataType = 0;
    QList<quint32> m_blockSizes;
};

}  // namespace kyv::vyro::file
