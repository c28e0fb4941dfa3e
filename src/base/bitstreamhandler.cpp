/*
 * Implements BitStreamHandler in 64-bit arithmetic: the bytes under a field are gathered or
 * rewritten as one little-endian word, shifted by the field's offset in its first byte and masked
 * to its width.
 */
#include "base/bitstreamhandler.h"

namespace kyv {

namespace {

bool validSpan(quint32 first, quint32 last)
{
    // A difference below 32 means a width of 1 to 32; the subtraction follows the order check, so
    // it cannot wrap.
    return last >= first && last - first < BitStreamHandler::MaxWidth;
}

}  // namespace

qint64 BitStreamHandler::read(QByteArray bytes, quint32 first, quint32 last)
{
    if (!validSpan(first, last))
        return -1;
    const quint32 width = last - first + 1;
    const quint64 firstByte = first / 8;
    const quint64 lastByte = last / 8;
    const quint64 size = quint64(bytes.size());
    // A field starting past the array reads as 0, not -1; one only partly past it gets zeros for
    // its missing high bytes through the b < size bound.
    if (firstByte >= size)
        return 0;

    // Assembled in 64 bits: a 32-bit field that starts inside a byte spans five bytes.
    quint64 assembled = 0;
    for (quint64 b = firstByte; b <= lastByte && b < size; ++b)
        assembled |= quint64(quint8(bytes.at(qsizetype(b)))) << (8 * (b - firstByte));
    // With first 4, last 11 over bytes 0xAB, 0xCD: assembled is 0xCDAB, shifted right by 4 gives
    // 0xCDA, and the 8-bit mask leaves 0xDA.
    assembled >>= first % 8;
    const quint64 mask = (quint64(1) << width) - 1;
    return qint64(assembled & mask);
}

bool BitStreamHandler::write(QByteArray &bytes, quint32 value, quint32 first, quint32 last)
{
    if (!validSpan(first, last))
        return false;
    const quint32 width = last - first + 1;
    const qsizetype firstByte = qsizetype(first / 8);
    const qsizetype lastByte = qsizetype(last / 8);
    if (bytes.size() < lastByte + 1)
        bytes.append(lastByte + 1 - bytes.size(), '\0');

    const quint64 fieldMask = ((quint64(1) << width) - 1) << (first % 8);
    const quint64 shifted = (quint64(value) << (first % 8)) & fieldMask;
    for (qsizetype k = 0; k <= lastByte - firstByte; ++k) {
        const quint8 maskByte = quint8(fieldMask >> (8 * k));
        const quint8 valueByte = quint8(shifted >> (8 * k));
        char &target = bytes[firstByte + k];
        target = char((quint8(target) & ~maskByte) | valueByte);
    }
    return true;
}

}  // namespace kyv
