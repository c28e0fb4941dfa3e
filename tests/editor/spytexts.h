#pragma once

#include <QSignalSpy>
#include <QStringList>

namespace zqtest {

// The first argument of every recorded emission, as text.
inline QStringList texts(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &args : spy)
        result << args.first().toString();
    return result;
}

}  // namespace zqtest
