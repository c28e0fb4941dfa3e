/*
 * Checks how AvailableFileName turns arbitrary text into a usable file name, and into a keyboard
 * data name limited to a fixed character set. It also pins the sizes of its character and name
 * sets.
 */
#include "base/availablefilename.h"

#include <QString>

#include <gtest/gtest.h>

using kyv::vyro::etc::AvailableFileName;

namespace {

// Empty, "." and ".." become "_". Reserved device names get a trailing "_" only when the whole
// name matches, in any case, so "con.txt" and "com10" stay. A leading dot and each forbidden or
// control character become "_".
TEST(AvailableFileNameTest, UsableFileNames)
{
    struct Case {
        QString name, expected;
    } const cases[] = {
        {"", "_"},
        {".", "_"},
        {"..", "_"},
        {"...", "_.."},
        {"Con", "Con_"},
        {"CON", "CON_"},
        {"Lpt1", "Lpt1_"},
        {"COM9", "COM9_"},
        {"nul", "nul_"},
        {"com10", "com10"},
        {"con.txt", "con.txt"},
        {"CON?", "CON_"},
        {".hidden", "_hidden"},
        {"a/b:c*?", "a_b_c__"},
        {"<\"|\\>", "_____"},
        {"Piano 1", "Piano 1"},
        {"Song.v2.ZPF", "Song.v2.ZPF"},
        {QString::fromUtf8("Caf\xc3\xa9 \xe3\x83\x94\xe3\x82\xa2\xe3\x83\x8e"), QString::fromUtf8("Caf\xc3\xa9 \xe3\x83\x94\xe3\x82\xa2\xe3\x83\x8e")},
        {QStringLiteral("a\tb\nc"), "a_b_c"},
        {QString(QChar(0)) + "x\x7f", "_x_"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AvailableFileName::get(c.name), c.expected) << c.name.toStdString();
}

// Names are cut at 255 UTF-8 bytes on a character boundary. For example, 128 two-byte characters
// would be 256 bytes, so 127 remain (254 bytes), and 64 four-byte characters would be 256, so 63
// remain, which is 126 UTF-16 units.
TEST(AvailableFileNameTest, CappedAt255BytesOnACharacterBoundary)
{
    struct Case {
        QString name;
        int expectedUnits;
    } const cases[] = {
        {QString(255, QLatin1Char('a')), 255},
        {QString(300, QLatin1Char('a')), 255},
        {QString(200, QChar(0x00E9)), 127},           // two bytes each: 254 bytes
        {QString(100, QChar(0x30D4)), 85},            // three bytes each: 255 bytes
        {QStringLiteral("\U0001F3B9").repeated(70), 126},  // four bytes each: 63 characters
    };
    for (const Case &c : cases) {
        const QString got = AvailableFileName::get(c.name);
        EXPECT_EQ(got.size(), c.expectedUnits);
        EXPECT_LE(got.toUtf8().size(), AvailableFileName::maxFileNameBytes);
        EXPECT_TRUE(c.name.startsWith(got));
        EXPECT_FALSE(got.back().isHighSurrogate()) << "a character is never split";
    }
}

// Each UTF-16 unit outside the allowed set becomes one "_", so a character outside the BMP turns
// into two underscores.
TEST(AvailableFileNameTest, KeyboardDataNames)
{
    struct Case {
        QString name, expected;
    } const cases[] = {
        {QString::fromUtf8("Caf\xc3\xa9 1"), "Caf_ 1"},
        {"a\tb", "a_b"},
        {"A~ !", "A~ !"},
        {QStringLiteral("\U0001F3B9x"), "__x"},  // outside the BMP: two units, two underscores
        {"", ""},
        {"\x7f", "_"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AvailableFileName::toAvailableDataName(c.name), c.expected);

    // The data-name set holds 95 characters, starting at '!' and ending with the space.
    const QString set = AvailableFileName::availableDataNameCharSet();
    EXPECT_EQ(set.size(), 95);
    EXPECT_EQ(set.front(), QLatin1Char('!'));
    EXPECT_EQ(set.back(), QLatin1Char(' '));
    EXPECT_EQ(AvailableFileName::unavailableFileBaseNameSet().size(), 22);
    EXPECT_EQ(AvailableFileName::unavailableFileNameCharSet().size(), 9);
    EXPECT_EQ(AvailableFileName::unavailableFileNameSet().size(), 2);
}

}  // namespace
