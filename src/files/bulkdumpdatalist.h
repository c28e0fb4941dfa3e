#pragma once

#include "base/types/commandrecords.h"

#include <QByteArray>
#include <QList>
#include <QMultiHash>

namespace kyv::vyro::file {
class ZqFile;
}

namespace kyv::vyro::data {

class DataCategory;

// The blocks that put one item of a data category into one keyboard area: one block per
// parameter set of the category, in the order of its psIdList(), each at the area that
// the category's area correspondence gives. They live beside the data files because
// they read them.

// The file's body bytes in psIdList() order: each position takes the first body of its
// category not taken before; bodies of other categories are dropped.
QList<QByteArray> zqFileToBulkDumpOrderBinaries(const DataCategory *category, const file::ZqFile *file);

// One block per body for the area as the user sees it. Refused (empty list) when the
// bodies do not fill every position of psIdList(), when an area would be negative, and
// for the all-data category, whose backup blocks go through the all-data transfer and
// never to a single area.
QList<comm::BulkDumpData> makeBulkDumpDataList(const DataCategory *category, const QList<QByteArray> &bodies,
                                               int area);

QList<comm::BulkDumpData> zqFileToBulkDumpDataList(const DataCategory *category, const file::ZqFile *file,
                                                   int area);

// The bodies that clearing an area sends, by parameter-set category: those of the empty
// data of each category of the current model whose areas the keyboard list clears.
QMultiHash<int, QByteArray> clearingBodies();

}  // namespace kyv::vyro::data
