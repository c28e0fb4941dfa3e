#pragma once

#include "psdata/dspalgorithm.h"

#include <QList>
#include <QString>

namespace kyv::ted::data {

// The DSP algorithms of a list file, in file order.
class DspAlgorithmList : public QList<DspAlgorithm>
{
public:
    // Empties the list and reads one algorithm per line; lines that are empty or start
    // with "#" are skipped. An unopenable file leaves the list empty.
    void loadFromFile(const QString &path);

    // The first algorithm with that id or name; null when there is none.
    const DspAlgorithm *searchById(int id) const;
    const DspAlgorithm *searchByName(const QString &name) const;
};

}  // namespace kyv::ted::data
