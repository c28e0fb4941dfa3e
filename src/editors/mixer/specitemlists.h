#pragma once

#include "catalogue/psutility.h"

#include <QList>
#include <QStringList>

namespace kyv::ted::data {
class PsItemStringTable;
}

namespace kyv::ted::gui {

// The display lists of the system settings shown as words or numbers, made from their
// rules without widgets and installed into the process-wide string table under
// (category Spec, id).
class SpecItemLists
{
public:
    SpecItemLists() = delete;

    // One list: the setting, the text of each item and, when not simply 0, 1, 2 ..., the
    // raw value each item stands for.
    struct Entry {
        unsigned int id = 0;
        QStringList items;
        QList<unsigned int> values;
    };

    // The tuning list: one item per raw value from the attribute's minimum to its
    // maximum, showing the pitch of A in Hz with one decimal (raw 512 is 440.0 Hz with
    // the display offset 512).
    static Entry tuningList(const kyv::vyro::sysex::PS::ParameterAttrib &attrib);
    // Every list, the tuning list read from the catalogue's attribute record now.
    static QList<Entry> all();
    // Installs all(); each replaces the list the setting had.
    static void install(kyv::ted::data::PsItemStringTable &table);
};

}  // namespace kyv::ted::gui
