#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>
#include <QVector>

// The keyboard's System Exclusive frame: F0, manufacturer, 16, 03, device, action,
// body, F7. Every number in a body is cut into 7-bit groups, least significant first.

namespace kyv::vyro::sysex {

// The manufacturer byte of every frame; the encoders write it and the decoders' header
// check compares it. One constant so the two sides never drift apart.
inline constexpr unsigned char MANUFACTURER_ID = 0x7D;

inline constexpr unsigned char SYSEX_START = 0xF0;
inline constexpr unsigned char SYSEX_END = 0xF7;

// Action byte (position 5) of a message.
enum Action : unsigned char {
    IPR = 0,
    IPS = 1,
    HBR = 4,
    HBS = 5,
    SBS = 8,
    EXI = 9,
    ACK = 10,
    RJC = 11,
    ESS = 13,
    EBS = 14,
    ERR = 15,
};

// Bulk dump type of an SBS: who sends the block's data.
enum BulkDumpType : unsigned char {
    KeyboardToComputer = 2,
    ComputerToKeyboard = 3,
};

// Error code of an ERR message and of a failed decoder check.
enum ErrorCode : unsigned char {
    NoReply = 0,        // a reply did not arrive in time
    Malformed = 1,      // malformed or unexpected message
    CrcMismatch = 2,    // bulk packet whose CRC does not match
};

// Block numbers of a parameter, block number 0 first; an IPS always carries four.
using BlockNumber = QVector<unsigned short>;

// Byte positions of the fixed frame.
inline constexpr int HEADER_LENGTH = 6;            // F0 .. action
inline constexpr int IP_HEADER_LENGTH = 24;        // IPR/IPS up to the number of values
inline constexpr int IPR_LENGTH = 25;
inline constexpr int SCM_LENGTH = 11;              // ACK, RJC, ESS, EBS, HBR
inline constexpr int HBS_MIN_LENGTH = 18;          // HBS without data
inline constexpr int HBS_MAX_DATA_LENGTH = 16383;  // L fits 14 bits

// ceil(bits / 7): bytes a number of that many bits takes.
constexpr int bit2byteLength(unsigned char bits)
{
    return (bits + 6) / 7;
}

// Appends `value` cut to `bits` bits as ceil(bits/7) 7-bit groups, lowest first.
void encodeTo7bit(QByteArray &message, unsigned char bits, unsigned int value);

// Reads ceil(bits/7) groups from `position`; the caller guarantees they are there.
// The sum of each byte's low 7 bits shifted by 7 * index; not masked further.
unsigned int decodeFrom7bit(const char *position, unsigned char bits);

// Bounds-checked form for decoders: reads at `offset` of `message`, or returns false
// when the groups would run past its end.
bool decodeFrom7bitAt(const QByteArray &message, int offset, unsigned char bits, unsigned int &value);

// 8-to-7 packing of bulk data: the bytes as one little-endian bit stream cut into
// 7-bit groups, the last group filled with zero bits. ceil(8L/7) bytes.
QByteArray pack8to7(const QByteArray &data);
// Inverse of pack8to7: reads groups from `packed` until `length` bytes are produced
// or the groups run out.
QByteArray unpack7to8(const char *packed, int packedSize, int length);

// Length of an HBS carrying `dataLength` raw bytes: 18 + ceil(8L/7).
constexpr int hbsMessageLength(int dataLength)
{
    return HBS_MIN_LENGTH + (dataLength * 8 + 6) / 7;
}

}  // namespace kyv::vyro::sysex
