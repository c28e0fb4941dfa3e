#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kyv::ted::data {

// A whole number written as text, read by one rule wherever a value comes in as text (a
// set file's stored value, a number the user typed into a value field): blanks around it,
// an optional sign, then digits of the radix only, of any count ("0x" may lead hexadecimal
// digits). It is read apart from any range, so that each place fits it into its own: a
// number below the lowest value becomes the lowest, one above the highest the highest.
// The magnitude stops growing at the largest unsigned 64-bit value, far past any range.
struct WholeNumber {
    bool negative = false;  // below zero ("-0" is zero)
    quint64 magnitude = 0;

    // Empty for a text that is no whole number of `radix` (10 or 16): empty, "abc",
    // "1e3", "50.0", a sign alone.
    static std::optional<WholeNumber> read(const QString &text, int radix);

    // The number put into the shown range [lowest, highest] (lowest <= highest).
    qint64 fitted(qint64 lowest, qint64 highest) const;
    // The stored value of a field that shows stored - offset, with stored values from
    // `minimum` to `maximum` (unsigned 64-bit, as a fader holds them): the number fitted
    // into what the field shows, then offset back; the arithmetic never wraps.
    quint64 fittedStored(quint64 minimum, quint64 maximum, quint64 offset) const;
};

}  // namespace kyv::ted::data
