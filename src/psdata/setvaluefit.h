#pragma once

#include <QString>
#include <QStringList>

namespace kyv::ted::data {

class PsDataContainer;

// How a stored text was read as another one; each kind is told in its own words.
enum class SetValueReading {
    Nearest,  // a whole number outside its range: the nearest value inside it
    Plain,  // a number inside its range not written plainly: written plainly
    NotANumber,  // no whole number where a number belongs: the parameter's default
    NotAnItem,  // a word, or a number, its list has no item for: the parameter's default
    ListItem,  // a number its list has an item for at the number's own row: that item
};

// How the values of parameters shown by lists are read.
enum class SetValueLists {
    // As numbers: an item stays, a whole number is fitted as any number is, a word stays.
    // For values unpacked from a body, which are items or the numbers a list lacks, and
    // whose readers settle those numbers by rules of their own.
    AsNumbers,
    // By their lists, as a set file's text is read: see fitValuesToRanges().
    ByItems,
};

// One line of what fitValuesToRanges() tells: "NAME stored -> read", then the kind in
// brackets, which fittedValuesNote() reads back.
QString fittedValueLine(const QString &name, const QString &stored, const QString &read, SetValueReading how);

// Reads every stored text of `container` by one rule and stores the one value it reads
// as, so that what a page shows, what is saved, what reaches the keyboard and what an
// output generated from a set file writes are the same value.
//
// A parameter without a list of items: a whole decimal number (blanks around it and a sign
// allowed, of any length) outside its range (the catalogue's, or the special one registered
// for the key, and never past what one parameter message carries) becomes the nearest value
// inside it; one that is inside but not written plainly ("-0", "+5", " 50", "007") becomes
// its plain text; a text that is no whole number ("abc", "1e3", "0x10", "50.0") becomes the
// parameter's default, which is what the readers take for it.
//
// A parameter shown by a list, read ByItems (the tone editor's set files): an item stays. A
// whole number that the list has an item for becomes that item when every reader finds the
// item at the number's row (a list's items do not stand at the positions of their values,
// and a box reads a number as a position), unless it is written plainly and the item stands
// at that position too. A text the list holds at many rows (the "/NA" of every empty set, a
// repeated table name) is read back (PsItemStringTable::psValue(), the box) as its first
// row only: a number of a later row keeps that row only as the number, so it stays a
// number, read as any number above (a plain number inside the range is kept and not told).
// An item that stands for a range of values is that range's item for any number of it. Any
// other text (a word the list lacks, a number it has no item for) becomes the parameter's
// default. A list whose file could not be read has no items to go by: a number there stays
// the value it is, fitted as above. Read AsNumbers, an item stays, a whole number is fitted
// as above and a word stays.
//
// The values no list depends on are read first, so that a list that follows another value
// of the set (a DSP parameter's, a tone number's) reads the value that is kept. Only the
// parameters of the category's complete key list are looked at. Nothing is sent and no
// change is signalled. Returns one fittedValueLine() per value changed, in key-list order.
QStringList fitValuesToRanges(PsDataContainer *container, SetValueLists lists = SetValueLists::AsNumbers);

// What the user is told of the values fitValuesToRanges() changed in the set read from
// `fileName`: the file, how many, and for each kind of reading its own words with the first
// few values. Empty when nothing changed.
QString fittedValuesNote(const QString &fileName, const QStringList &changes);

}  // namespace kyv::ted::data
