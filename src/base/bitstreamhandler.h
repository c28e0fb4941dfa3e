#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kyv {

// Reads and writes a bit field inside a byte array. Bit position n is bit (n mod 8) of
// byte (n div 8), bit 0 being a byte's least significant bit; a field runs from its
// first to its last position (both inclusive) and reads as a little-endian number whose
// least significant bit sits at the first position. Fields are 1 to 32 bits wide and
// may begin at any bit, so one field touches at most five bytes.
class BitStreamHandler
{
public:
    BitStreamHandler() = delete;

    static constexpr quint32 MaxWidth = 32;

    // The field's value; bytes past the end of the array read as zero. -1 when
    // last < first or when the field is wider than 32 bits.
    static qint64 read(QByteArray bytes, quint32 first, quint32 last);

    // Stores the low (last - first + 1) bits of value into the field, growing the array
    // with zero bytes when it is too short; every bit outside the field keeps its value.
    // false (array unchanged) when last < first or the field is wider than 32 bits.
    static bool write(QByteArray &bytes, quint32 value, quint32 first, quint32 last);
};

}  // namespace kyv
