/*
 * Checks that two default PhraseConverterParameter values are equal and that adding Hold to one's
 * validEvents makes them differ.
 */
#include "base/types/phraseconverterparameter.h"

#include <gtest/gtest.h>

using kyv::vyro::etc::PhraseConverterParameter;

TEST(PhraseConverterParameter, ComparesAllFields)
{
    PhraseConverterParameter a, b;
    EXPECT_EQ(a, b);
    b.validEvents.insert(PhraseConverterParameter::Hold);
    EXPECT_FALSE(a == b);
}
