/*
 * Matches a loaded file's bodies to a page's sets by category and exact size, returning set
 * indices in body order or an empty list.
 */
#include "files/zqbodymatch.h"

#include "base/keysorter.h"

namespace kyv::vyro::file {

QList<qsizetype> matchBodiesToSets(const QList<ZqFileBody> &bodies, const QList<ZqSetShape> &sets)
{
    using Sorter = KeySorter<sysex::PS::Category, qsizetype>;
    QList<Sorter::Data> items;
    for (qsizetype i = 0; i < sets.size(); ++i)
        items.append({sets.at(i).category, i});
    QList<sysex::PS::Category> order;
    for (const ZqFileBody &body : bodies)
        order.append(body.category);
    const QList<Sorter::Data> paired = Sorter::sort(items, order);
    // A partial pairing is refused outright: every body and every set must be used exactly once.
    if (bodies.isEmpty() || paired.size() != bodies.size() || paired.size() != sets.size())
        return {};
    QList<qsizetype> result;
    for (qsizetype i = 0; i < paired.size(); ++i) {
        if (bodies.at(i).data.size() != sets.at(paired.at(i).value).size)
            return {};
        result.append(paired.at(i).value);
    }
    return result;
}

}  // namespace kyv::vyro::file
