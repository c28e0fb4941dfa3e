/*
 * Cleans names in two ways: get turns any text into a base name a file system accepts, and
 * toAvailableDataName keeps a name to printable ASCII. get first settles whole-name cases (empty,
 * reserved device names, dot names), then replaces a leading dot and each forbidden or control
 * character, and last trims the UTF-8 length with capUtf8. The reference sets are function-local
 * statics built on first use.
 */
#include "base/availablefilename.h"

#include <QStringList>

namespace kyv::vyro::etc {

namespace {

const QChar kReplacement = QLatin1Char('_');

// C0 controls and DEL only; characters above 0x7F pass.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Cuts text to at most maxBytes UTF-8 bytes at a character boundary.
QString capUtf8(const QString &text, int maxBytes)
{
    // Each UTF-16 unit costs at most 3 UTF-8 bytes, so a text of up to maxBytes/3 units skips the
    // encoding; otherwise the full encoding decides whether to cut.
    if (text.size() * 3 <= maxBytes || text.toUtf8().size() <= maxBytes)
        return text;
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        int units = 1;
        int size;
        // A valid surrogate pair advances two units and costs 4 bytes; with maxBytes 5, "a" plus
        // one emoji takes 1 + 4 = 5 bytes and both stay.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            units = 2;
            size = 4;
        } else if (c.unicode() < 0x80) {
            size = 1;
        } else if (c.unicode() < 0x800) {
            size = 2;
        } else {
            size = 3;  // a lone surrogate is written as the 3-byte replacement character
        }
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

}  // namespace

const QSet<QString> &AvailableFileName::unavailableFileNameSet()
{
    static const QSet<QString> set{QStringLiteral("."), QStringLiteral("..")};
    return set;
}

const QSet<QChar> &AvailableFileName::unavailableFileNameCharSet()
{
    static const QSet<QChar> set{
        QLatin1Char('*'), QLatin1Char('?'), QLatin1Char('|'), QLatin1Char('\\'), QLatin1Char('/'),
        QLatin1Char('"'), QLatin1Char(':'), QLatin1Char('>'), QLatin1Char('<'),
    };
    return set;
}

const QSet<QString> &AvailableFileName::unavailableFileBaseNameSet()
{
    static const QSet<QString> set = [] {
        QSet<QString> s{QStringLiteral("aux"), QStringLiteral("con"), QStringLiteral("nul"),
                        QStringLiteral("prn")};
        for (int i = 1; i <= 9; ++i) {
            s.insert(QStringLiteral("com%1").arg(i));
            s.insert(QStringLiteral("lpt%1").arg(i));
        }
        return s;
    }();
    return set;
}

QString AvailableFileName::availableDataNameCharSet()
{
    static const QString str = [] {
        QString s;
        for (char16_t c = 0x21; c <= 0x7E; ++c)
            s.append(QChar(c));
        s.append(QLatin1Char(' '));
        return s;
    }();
    return str;
}

QString AvailableFileName::get(const QString &name)
{
    if (name.isEmpty())
        return QString(kReplacement);
    // Matched without case and on the whole name only: "CON" becomes "CON_", while "con.txt" is
    // kept.
    if (unavailableFileBaseNameSet().contains(name.toLower()))
        return name + kReplacement;
    if (unavailableFileNameSet().contains(name))
        return QString(kReplacement);

    QString result = name;
    // The name is non-empty here, so at(0) exists; ".hidden" becomes "_hidden".
    if (result.at(0) == QLatin1Char('.'))
        result[0] = kReplacement;
    const QSet<QChar> &forbidden = unavailableFileNameCharSet();
    for (QChar &c : result) {
        if (forbidden.contains(c) || isControl(c))
            c = kReplacement;
    }
    return capUtf8(result, maxFileNameBytes);
}

QString AvailableFileName::toAvailableDataName(const QString &name)
{
    QString result = name;
    for (QChar &c : result) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            c = kReplacement;
    }
    return result;
}

}  // namespace kyv::vyro::etc
