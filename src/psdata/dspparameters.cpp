#include "psdata/dspparameters.h"

#include <QFile>
#include <QTextStream>

namespace kyv::ted::data {

namespace {

template <typename P>
void readInto(QList<P> &list, int index, const QString &line)
{
    while (list.size() < index + 1)
        list.append(P());
    list[index].loadFromLine(line);
}

template <typename P>
void dropNameless(QList<P> &list)
{
    list.removeIf([](const P &p) { return p.name().isEmpty(); });
}

}  // namespace

void DspParameters::loadFromFile(const QString &path)
{
    m_parameters7.clear();
    m_parameters16.clear();
    // No path (an algorithm whose file name was refused) is no file: nothing is opened.
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.at(0).toUpper() == QLatin1Char('#'))
                continue;
            bool ok = false;
            int index = line.mid(1, 2).toInt(&ok, 16);
            // Two hexadecimal digits at most, so an index stays within 0..255; a sign
            // or anything else reads as 0.
            if (!ok || index < 0 || index > 0xFF)
                index = 0;
            const QChar kind = line.at(0).toUpper();
            if (kind == QLatin1Char('S'))
                readInto(m_parameters7, index, line);
            else if (kind == QLatin1Char('L'))
                readInto(m_parameters16, index, line);
        }
    }
    dropNameless(m_parameters7);
    dropNameless(m_parameters16);
}

}  // namespace kyv::ted::data
