/*
 * Parses one fixed-column line of the DSP algorithm list and loads the parameters of the file it
 * names from the list's own directory; createNull builds the placeholder algorithm with id 0 and
 * "/NA" for both names.
 */
#include "psdata/dspalgorithm.h"

#include <QDir>
#include <QFileInfo>

namespace kyv::ted::data {

namespace {

QString chopTrailingBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    s.truncate(n);
    return s;
}

// A base name from the list may only name a file in the list's own directory.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

void DspAlgorithm::loadFromLine(const QString &rawLine, const QString &listFile)
{
    const QString line = rawLine.trimmed();
    bool ok = false;
    // A non-hexadecimal id column reads as 0, the same id as the null algorithm.
    const int id = line.mid(0, 4).trimmed().toInt(&ok, 16);
    m_id = ok ? id : 0;
    m_name = chopTrailingBlanks(line.mid(5, 32));
    m_shortName = chopTrailingBlanks(line.mid(38, 16));
    const QString base = line.mid(55).trimmed();
    m_fileName = base + QStringLiteral(".pls");
    // A refused name still keeps its file name, but the parameters load from an empty path, which
    // opens nothing and leaves the algorithm with no parameters.
    if (isPlainFileName(base)) {
        const QString dir = QFileInfo(listFile).absolutePath();
        m_parameters.loadFromFile(QDir(dir).filePath(m_fileName));
    } else {
        m_parameters.loadFromFile(QString());
    }
}

DspAlgorithm DspAlgorithm::createNull()
{
    DspAlgorithm a;
    a.m_id = 0;
    a.m_name = QStringLiteral("/NA");
    a.m_shortName = QStringLiteral("/NA");
    return a;
}

}  // namespace kyv::ted::data
