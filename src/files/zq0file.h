#pragma once

#include "files/zqfile.h"

#include <QVariant>

namespace kyv::vyro::file {

// Single-data file (header format 0): after the common header the data version, the
// body's parameter-set category and the body size, then the one body.
class Zq0File : public ZqFile
{
public:
    static constexpr int HeaderSize = 28;

    void initialize() override;
    // Whether the stored data version is the current model's version of category().
    bool verifyData() const override;
    Error::E load(QByteArray bytes) override;
    Error::E save(QByteArray &out) const override;
    int surplusSize() const override;
    qint64 maxFileSize() const override;

    // An empty list changes nothing; otherwise the first body's bytes become the body.
    void setDataList(QList<ZqFileBody> list) override;
    // One body: category() with the body bytes.
    QList<ZqFileBody> dataList() const override;
    quint32 headerFormatId() const override;

    virtual QVariant version() const;
    virtual bool isMultiData() const;
    virtual sysex::PS::Category category() const = 0;

    QByteArray makeDataHeader() const;
    static quint32 extractFileVersion(const QByteArray &bytes);
    static quint32 extractPsCategory(const QByteArray &bytes);
    static quint32 extractDataSize(const QByteArray &bytes);

protected:
    quint32 m_version = 0;
};

}  // namespace kyv::vyro::file
