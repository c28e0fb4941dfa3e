#pragma once

#include <QString>
#include <QStringList>

namespace kyv::ted::data {

class PsDataContainer;

// Reads every stored text of `container` by one rule and stores the one value it reads
// as, so that what a page shows, what is saved, what reaches the keyboard and what an
// output generated from a set file writes are the same value. A whole decimal number
// (blanks around it and a sign allowed, of any length) outside its parameter's range
// (the catalogue's, or the special one registered for the key, and never past what one
// parameter message carries) becomes the nearest value inside it; one that is inside but
// not written plainly ("-0", "+5", " 50", "007") becomes its plain text; a text that is no
// whole number ("abc", "1e3", "0x10", "50.0") becomes the parameter's default, which is
// what the readers take for it. Items of a list stay, and so do texts a list lacks (the
// sends leave those out and tell them). Only the parameters of the category's complete
// key list are looked at. Nothing is sent and no change is signalled. Returns one
// "NAME old -> new" line per value changed.
QStringList fitValuesToRanges(PsDataContainer *container);

// What the user is told of the values fitValuesToRanges() changed in the set read from
// `fileName`: the file, how many, and the first few. Empty when nothing changed.
QString fittedValuesNote(const QString &fileName, const QStringList &changes);

}  // namespace kyv::ted::data
