#pragma once

#include <QList>
#include <QStringList>

namespace kyv::ted::data {
class PsItemStringTable;
}

namespace kyv::ted::gui {

// The display lists of the performance parameters that are shown as words or numbers.
// They are made from their rules here, without widgets, and installed into the
// process-wide string table, where every page bound to those parameters finds them.
class PatchItemLists
{
public:
    PatchItemLists() = delete;

    // One list as installed: the performance parameter and the text of each raw value,
    // raw value 0 first.
    struct Entry {
        unsigned int id = 0;
        QStringList items;
    };

    // Every list, in the order they are installed.
    static QList<Entry> all();
    // Installs all(); each replaces the list the parameter had.
    static void install(kyv::ted::data::PsItemStringTable &table);

    // "0" .. "count - 1".
    static QStringList numberList(int from, int count);
    // "Preset00".."Preset99", then "User00".."User99".
    static QStringList presetUserNumberList();
    // The tone numbers the keyboard's tone areas span (the sum of the tone category's
    // four area counts), as the publishing page shows them.
    static int catalogueToneCount();
    // Replaces the tone number list by the catalogue's tone numbers.
    static void installCatalogueToneNumbers(kyv::ted::data::PsItemStringTable &table);
};

}  // namespace kyv::ted::gui
