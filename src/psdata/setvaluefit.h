#pragma once

#include <QStringList>

namespace kyv::ted::data {

class PsDataContainer;

// Brings every stored number of `container` that lies outside its parameter's range (the
// catalogue's, or the special one registered for the key, and never past what one
// parameter message carries) to the nearest value inside it, so that what a page shows,
// what is saved, what reaches the keyboard and what an output generated from a set file
// writes are the same value. Only the parameters of the category's complete key list are
// looked at, and only values that are numbers: names from a list and texts that are no
// number stay as they are. Nothing is sent and no change is signalled. Returns one
// "NAME old -> new" line per value changed.
QStringList fitValuesToRanges(PsDataContainer *container);

}  // namespace kyv::ted::data
