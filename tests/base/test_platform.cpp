/*
 * Checks how OsVersion reads the minor number out of version text and what OsVersion and
 * MacVersion report on the platform the tests run on.
 */
#include "base/macversion.h"
#include "base/osversion.h"


#include <gtest/gtest.h>

using kyv::vyro::etc::MacVersion;
using kyv::vyro::etc::OsVersion;

namespace {

TEST(OsVersionTest, VersionTexts)
{
    struct Case {
        QByteArray text;
        int minor;
    } const cases[] = {
        {"10.15.7\n", 15}, {"10.14.6\n", 14}, {"10.15\n", -1}, {"11.2.3\n", 2},
        {"", -1}, {"10.x.1", -1}, {QByteArray("10.13.1\0junk.9", 14), 13},
    };
    // The minor number is the second field and only counts when a third field follows. "10.15\n"
    // and "10.x.1" give -1, while "11.2.3\n" gives 2. A NUL and the bytes after it leave the
    // result unchanged.
    for (const Case &c : cases)
        EXPECT_EQ(OsVersion::parseMinorVersion(c.text), c.minor) << c.text.constData();

    // No system open panel to prefer here: the pages keep Qt's dialogs.
    EXPECT_EQ(OsVersion::getMinorVersion(), -1);
    EXPECT_FALSE(OsVersion::isCatalinaOrHigher());
}

TEST(MacVersionTest, NewerSaveDialog)
{
    // The check turns true at 1265.0.
    EXPECT_FALSE(MacVersion::mavericksOrHigher(1264.9));
    EXPECT_TRUE(MacVersion::mavericksOrHigher(1265.0));
    EXPECT_TRUE(MacVersion::mavericksOrHigher()) << "the extension of the chosen filter is forced";
}

}  // namespace
