#include "catalogue/psutility.h"

#include <gtest/gtest.h>

using namespace kyv::vyro::sysex::PS;

TEST(Categories, KeywordLookupIgnoresCase)
{
    EXPECT_EQ(PsUtility::stringToCategory(QStringLiteral("SyStEm")), System);
    EXPECT_EQ(PsUtility::stringToCategory(QStringLiteral("layertone")), LayerTone);
    EXPECT_EQ(PsUtility::stringToCategory(QStringLiteral(" SYSTEM")), NoCategory);
}
