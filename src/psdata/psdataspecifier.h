#pragma once

#include <QVector>

#include <algorithm>
#include <QtGlobal>

namespace kyv::ted::data {

// The parsed form of a container key: parameter id, block numbers and element index.
struct PsDataSpecifier {
    quint32 psId = 0;
    QVector<unsigned short> psBlock;
    quint32 psIndex = 0;

    // Element by element: QVector's own comparison hands a null pointer to memcmp when an
    // emptied vector meets one that never held data.
    friend bool operator==(const PsDataSpecifier &a, const PsDataSpecifier &b)
    {
        return a.psId == b.psId && a.psIndex == b.psIndex
            && std::equal(a.psBlock.cbegin(), a.psBlock.cend(), b.psBlock.cbegin(), b.psBlock.cend());
    }
};

}  // namespace kyv::ted::data
