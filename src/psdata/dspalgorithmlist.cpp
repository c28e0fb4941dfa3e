/*
 * Reads the DSP algorithm list into algorithms in file order, and finds the first algorithm with a
 * given id or name by walking the list.
 */
#include "psdata/dspalgorithmlist.h"

#include <QFile>
#include <QTextStream>

namespace kyv::ted::data {

void DspAlgorithmList::loadFromFile(const QString &path)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        DspAlgorithm algorithm;
        algorithm.loadFromLine(line, path);
        append(algorithm);
    }
}

const DspAlgorithm *DspAlgorithmList::searchById(int id) const
{
    // The returned pointer points into the list, so it stays valid only until the list is reloaded
    // or changed.
    for (const DspAlgorithm &a : *this)
        if (a.id() == id)
            return &a;
    return nullptr;
}

const DspAlgorithm *DspAlgorithmList::searchByName(const QString &name) const
{
    for (const DspAlgorithm &a : *this)
        if (a.name() == name)
            return &a;
    return nullptr;
}

}  // namespace kyv::ted::data
