#pragma once

#include <QChar>
#include <QSet>
#include <QString>

namespace kyv::vyro::etc {

// Makes names usable: as a file's base name on the computer (get) and as a name the
// keyboard can store and show (toAvailableDataName).
class AvailableFileName
{
public:
    // Longest result of get, in UTF-8 bytes (the usual limit of a file name).
    static constexpr int maxFileNameBytes = 255;

    // Empty, "." and ".." give "_"; a reserved device name (con, lpt1, ..., any case)
    // gets "_" appended; otherwise a leading dot, every character file systems reject
    // and every control character becomes "_". The result is cut to maxFileNameBytes
    // without splitting a character.
    static QString get(const QString &name);
    // Every character outside printable ASCII (blank to "~") becomes "_"; same length.
    static QString toAvailableDataName(const QString &name);

    static const QSet<QString> &unavailableFileNameSet();
    static const QSet<QChar> &unavailableFileNameCharSet();
    static const QSet<QString> &unavailableFileBaseNameSet();
    static QString availableDataNameCharSet();
};

}  // namespace kyv::vyro::etc
