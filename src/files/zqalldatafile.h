#pragma once

#include "files/zq1file.h"

namespace kyv::vyro::file {

// The all-data backup file: one body of category 31 per all-data block of the current
// model. It is filled from, and read back as, one byte stream through setBody/body.
class ZqAllDataFile : public Zq1File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category mainCategory() const override;
    QList<sysex::PS::Category> categories() const override;
    // Cuts the bytes into the model's block sizes, in order; where the bytes run out a
    // piece is shorter or empty.
    void setBody(const QByteArray &body) override;
    QByteArray body() const override;
    // The header, the model's blocks at their full sizes and the largest tail.
    qint64 maxFileSize() const override;

protected:
    // A backup of megabytes is read body by body.
    Error::E readFrom(QIODevice &device, qint64 limit) override;
    // Each block is bounded by its own size in the current model, not by the largest
    // block of any model.
    qint64 maxBodySizeAt(int index, sysex::PS::Category category) const override;
};

}  // namespace kyv::vyro::file
