// Both pages of the folder bind rows the catalogue has.
#include "../../editor/bindingcheck.h"
#include "../../editor/editortesthelpers.h"

#include <gtest/gtest.h>

namespace {

class TonePagesBindingTest : public zqtest::EditorKeyboardTest
{
};

TEST_F(TonePagesBindingTest, TheRegisteredPagesBindTheirRows)
{
    // Installs the table's fixed lists before the check, as the tone keyboard fixture does for the
    // same start-up state.
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    QStringList checked;
    // Each returned string describes one fault; checked collects the names of the pages visited.
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // Exactly these four widgets must have been checked.
    EXPECT_EQ(zqtest::namesLine(checked),
              zqtest::namesLine({QStringLiteral("DrumEditorWidget"), QStringLiteral("DspEditorWidget"),
                                 QStringLiteral("ToneDspEditorWidget"), QStringLiteral("ToneEditorWidget")}));
}

}  // namespace
