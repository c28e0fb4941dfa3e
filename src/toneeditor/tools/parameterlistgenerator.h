#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace kyv::ted::data {

class HeavyProcessMessenger;
class PsDataContainer;

// Writes parameter sets of one category as one comma-separated table: the header of the
// category's template (":/tmpl/ParameterList_<name>.csv.tmpl") once, then the template's
// body once per set file, each "<key>" placeholder replaced by that file's value.
//
// Placeholders are filled in one left-to-right pass over the template: a value is never
// searched for placeholders again, so a value that holds its own placeholder cannot make
// the fill run forever, and a large template costs time in proportion to its size. A
// value holding a comma, a double quote, a line feed or a NUL is quoted as CSV does, so
// that it stays one cell.
//
// Special keys: one containing "FILE-#" gives the file's position in the list, one
// containing "FILE-NAME" the file's name, and one ending in "TEXT" in place of the
// element index the parameter's elements read as character codes (a set's name).
//
// Static only; keeps no state between calls. The output is UTF-8.
class ParameterListGenerator
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;

    ParameterListGenerator() = delete;

    // The template's bytes; empty when the category has none.
    static QByteArray getTemplateData(Category category);

    // Opens `device` for writing (throwing its error text as a QString when it cannot be
    // opened, with nothing written), writes the table and closes it. An empty list
    // writes nothing, not even the header. A set file that cannot be read gives its
    // rows with every value at its default; a value outside its parameter's range is
    // listed as the nearest one inside it, the value the editors show and send.
    static void generate(Category category, MemType memType, const QStringList &paths, QIODevice *device);
    // The same, reporting its progress per file through `messenger` and stopping before
    // the next file once it is canceled; false when it was canceled (the device is closed
    // then, holding the rows written so far).
    static bool generate(Category category, MemType memType, const QStringList &paths, QIODevice *device,
                         HeavyProcessMessenger *messenger);

    // `text` with its placeholders filled from `container`, as generate() fills a
    // template for one file; `fileNumber` and `fileName` answer the FILE-# and FILE-NAME
    // keys.
    static QString fill(const QString &text, const PsDataContainer &container, int fileNumber,
                        const QString &fileName);
};

}  // namespace kyv::ted::data
