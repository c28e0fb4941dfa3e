#pragma once

#include <QVector>
#include <QtGlobal>

namespace kyv::ted::data {

// The parsed form of a container key: parameter id, block numbers and element index.
struct PsDataSpecifier {
    quint32 psId = 0;
    QVector<unsigned short> psBlock;
    quint32 psIndex = 0;

    friend bool operator==(const PsDataSpecifier &, const PsDataSpecifier &) = default;
};

}  // namespace kyv::ted::data
