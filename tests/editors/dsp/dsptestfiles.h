#pragma once

// Writes small algorithm lists and parameter files for the DSP tests.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace dsptestfiles {

// One parameter line: name and the six fields (minimum, maximum, offset, default, type,
// last field).
struct Param {
    QString name;
    int minimum = 0;
    int maximum = 127;
    int offset = 0;
    int defaultValue = 0;
    int type = 0;
};

// One algorithm: id, name, short name, parameter file base name and its parameters.
struct Algorithm {
    int id = 0;
    QString name;
    QString shortName;
    QString file;
    QList<Param> params;
};

inline QString hex2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

// Writes "test.lst" and its ".pls" files into `dir`; returns the list's path.
inline QString writeList(const QTemporaryDir &dir, const QList<Algorithm> &algorithms)
{
    QString list = QStringLiteral("# test list\n");
    for (const Algorithm &a : algorithms) {
        list += QStringLiteral("%1 %2 %3 %4\n")
                    .arg(a.id, 4, 16, QLatin1Char('0'))
                    .arg(a.name.leftJustified(32, QLatin1Char(' ')))
                    .arg(a.shortName.leftJustified(16, QLatin1Char(' ')))
                    .arg(a.file);
        QString pls = QStringLiteral("#pnum name\n#nn\n");
        for (int i = 0; i < a.params.size(); ++i) {
            const Param &p = a.params.at(i);
            pls += QStringLiteral("S%1 %2 %3 %4 %5 %6 %7 00\n")
                       .arg(hex2(i), p.name.leftJustified(16, QLatin1Char(' ')), hex2(p.minimum), hex2(p.maximum),
                            hex2(p.offset), hex2(p.defaultValue), hex2(p.type));
        }
        QFile file(dir.filePath(a.file + QStringLiteral(".pls")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(pls.toLatin1());
    }
    const QString path = dir.filePath(QStringLiteral("test.lst"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(list.toLatin1());
    return path;
}

}  // namespace dsptestfiles
