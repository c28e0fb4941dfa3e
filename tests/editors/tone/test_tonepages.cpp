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
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    int checked = 0;
    QStringList faults = zqtest::checkRegisteredPages(&checked);
    // The DSP units' value boxes are empty for parameters without named values.
    faults.removeIf([](const QString &fault) {
        return fault.startsWith(QStringLiteral("kyv::ted::gui::DspParameter7UnitWidget: part comboBox"))
               && fault.endsWith(QStringLiteral("list part without a list"));
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(checked, 4);
}

}  // namespace
