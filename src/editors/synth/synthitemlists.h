#pragma once

#include <QList>
#include <QStringList>

namespace kyv::ted::data {
class PsItemStringTable;
}

namespace kyv::ted::gui {

// The display lists of the solo-synth parameters that are shown as words. They fix the
// raw value of every item as well as its wording: the container stores a listed value as
// its item's text. Made from their rules here, without widgets, and installed into the
// process-wide string table, where every synth part and container finds them.
class SynthItemLists
{
public:
    SynthItemLists() = delete;

    // One list as installed: the synth parameter, its items and, when not empty, the raw
    // value of each item (else an item's raw value is its position).
    struct Entry {
        unsigned int id = 0;
        QStringList items;
        QList<unsigned int> values;
    };

    // Every list, in the order they are installed.
    static QList<Entry> all();
    // Installs all(); each replaces the list the parameter had.
    static void install(kyv::ted::data::PsItemStringTable &table);

    // The 18 beat lengths of the clock triggers, "1/4 beat" first.
    static QStringList clockList();
    // "OFF", "Control Change 000" .. "Control Change 097", then the eight other sources.
    static QStringList controllerSourceList();
    // The parameter keys a virtual controller can drive, in raw value order.
    static QStringList controllerDestinationList();
    // The ten destinations that reach every oscillator at once.
    static QStringList allOscKeyStrings();
};

}  // namespace kyv::ted::gui
