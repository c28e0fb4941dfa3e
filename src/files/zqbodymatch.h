#pragma once

#include "files/zqfilebody.h"

#include <QList>

namespace kyv::vyro::file {

// What a page holds in one of its sets: the set's category and its exact size in bytes.
struct ZqSetShape {
    sysex::PS::Category category = sysex::PS::NoCategory;
    qsizetype size = 0;
};

// Pairs the bodies of a loaded data file with the sets of a page: for each body, in file
// order, the index of the set it goes to (the sets of one category take its bodies in
// order). Empty when the file has no body, a body is left over or a set gets none, or a
// body's size is not its set's: a short body would leave the rest of the set as zeros,
// an empty one would put the defaults in its place.
QList<qsizetype> matchBodiesToSets(const QList<ZqFileBody> &bodies, const QList<ZqSetShape> &sets);

}  // namespace kyv::vyro::file
