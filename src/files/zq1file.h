#pragma once

#include "files/zqfile.h"

#include <QVariant>

namespace kyv::vyro::file {

// Multi-data file (header format 1): after the common header the data version, the
// body count and one (category, size) pair per body, then the bodies in pair order. A
// complete file holds one body for every entry of categories(); the bodies live in the
// data list only.
class Zq1File : public ZqFile
{
public:
    static constexpr int FixedHeaderSize = 24;
    // The most bytes after the last body a file may carry: room for padding, never for a
    // file that is mostly something else.
    static constexpr qint64 MaxTailSize = 4096;

    void initialize() override;
    // Whether the stored data version is the current model's version of mainCategory().
    bool verifyData() const override;
    // Accepts only a file whose pairs name the categories of categories(), each as often,
    // in any order, and whose bodies are all present, none larger than its bound
    // (maxBodySizeAt(), its category's largest); up to MaxTailSize bytes after the last body are ignored
    // when the CRC covers them (tailSize() tells how many). A file larger than
    // maxFileSize() is refused, as it is when read from disk. The data list keeps the
    // file's order.
    Error::E load(QByteArray bytes) override;
    // Refuses (Format, out left empty) a data list that does not hold exactly the bodies
    // categories() asks for, so that no file is written that could not be read back.
    Error::E save(QByteArray &out) const override;
    int surplusSize() const override;
    // The header, every body at its category's largest and the largest tail.
    qint64 maxFileSize() const override;
    // The bytes after the last body that the last successful load ignored.
    qint64 tailSize() const { return m_tailSize; }

    // Orders the bodies by categories(); bodies that find no place are dropped.
    void setDataList(QList<ZqFileBody> list) override;
    QList<ZqFileBody> dataList() const override;
    quint32 headerFormatId() const override;

    virtual QVariant version() const;
    virtual bool isMultiData() const;
    // The categories of a complete file, one per body, in the order the file stores them.
    virtual QList<sysex::PS::Category> categories() const = 0;
    // The category whose data version the file carries.
    virtual sysex::PS::Category mainCategory() const = 0;

    QByteArray concatData() const;
    QByteArray makeDataHeader() const;
    static quint32 extractFileVersion(const QByteArray &bytes);
    static quint32 extractDataCount(const QByteArray &bytes);
    static quint32 extractPsCategory(const QByteArray &bytes, int index);
    static quint32 extractDataSize(const QByteArray &bytes, int index);

protected:
    // The size and the bytes of save(), written body by body with the CRC taken over the
    // bodies in place: no concatenated copy of the data is made.
    qint64 streamedSize() const override;
    Error::E writeTo(QIODevice &device) const override;
    // load() from a device, reading the header, then one body at a time with a running
    // CRC: the same acceptance and results as load() of the whole file, without holding
    // the file and its copies at once. At most limit bytes are read (limit -1: no bound).
    Error::E loadStreamed(QIODevice &device, qint64 limit);

    // Whether the list holds each category of categories() exactly as often.
    bool isComplete(const QList<ZqFileBody> &list) const;
    // The largest body the file may hold at position index of its pairs, of category: by
    // default its category's largest (maxBodySize()); -1 for no bound.
    virtual qint64 maxBodySizeAt(int index, sysex::PS::Category category) const;
    // Whether every stated body size is within its bound: a body beyond it is no body of
    // the keyboard's, and the file would be written back larger than any file of its
    // class may be read.
    bool bodiesFit(const QList<sysex::PS::Category> &categories, const QList<quint32> &sizes) const;

    quint32 m_version = 0;
    QList<ZqFileBody> m_dataList;
    qint64 m_tailSize = 0;
};

}  // namespace kyv::vyro::file
