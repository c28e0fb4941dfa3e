// The text a tone number shows on a tone-select button.
#include "../../psdata/psdatatesthelpers.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "editors/performance/tonenumtext.h"

#include <gtest/gtest.h>

using kyv::ted::gui::toneNumToAreaAndNameText;

// Without a keyboard a Store tone shows its label and no name; a number outside the
// model's tone table shows nothing rather than another tone's text.
TEST(ToneNumText, LabelAndNameOfPresetStoreAndUnknownTones)
{
    zqtest::ProcessStateGuard guard;
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
    const struct {
        unsigned int tone;
        const char *label;
        const char *name;
    } cases[] = {
        {0, "P:000", "Preset 001"},
        {419, "P:419", "Preset 020"},
        {500, "U:071", ""},
        {673, "U:000", ""},
        {674, "", ""},
        {100000, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tone);
        const auto text = toneNumToAreaAndNameText(c.tone);
        EXPECT_EQ(text.first, QString::fromLatin1(c.label));
        EXPECT_EQ(text.second, QString::fromLatin1(c.name));
    }
}
