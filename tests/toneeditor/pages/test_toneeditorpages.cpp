// Every page of the folder binds rows the catalogue has, and keeps what the recorded
// edit session sent and stored.
#include "../../editor/bindingcheck.h"
#include "../../editor/editortesthelpers.h"
#include "../../editor/editsession.h"

#include "toneeditorpages.h"

#include <gtest/gtest.h>

namespace {

class ToneEditorPagesBindingTest : public zqtest::EditorKeyboardTest
{
};

TEST_F(ToneEditorPagesBindingTest, TheRegisteredPagesBindTheirRows)
{
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    QStringList checked;
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine(toneeditorpagestest::toneEditorProgramPages()));
}

class ToneEditorPagesEditSessionTest : public zqtest::EditSessionTest
{
};

TEST_F(ToneEditorPagesEditSessionTest, EveryPageSendsAndKeepsWhatTheReferenceRecorded)
{
    expectReferenceSessions(toneeditorpagestest::kToneEditorPages);
}

}  // namespace
