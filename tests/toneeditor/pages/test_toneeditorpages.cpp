// Every page of the folder binds rows the catalogue has.
#include "../../editor/bindingcheck.h"
#include "../../editor/editortesthelpers.h"

#include <gtest/gtest.h>

namespace {

class ToneEditorPagesBindingTest : public zqtest::EditorKeyboardTest
{
};

TEST_F(ToneEditorPagesBindingTest, TheRegisteredPagesBindTheirRows)
{
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    int checked = 0;
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(checked, 1);
}

}  // namespace
