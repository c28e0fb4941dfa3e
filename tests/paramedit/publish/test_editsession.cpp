// The recorded edit session over the pages of the librarian's editor families and their
// Parameter Edit variants (the session and its reference: editsession.h).
#include "../../editor/editsession.h"

#include "publishpages.h"

#include "editors/performance/patcheditorwidget.h"
#include "editors/synth/syntheditorwidget.h"

namespace {

class PublishEditSessionTest : public zqtest::EditSessionTest
{
protected:
    void makeUnits(kyv::ted::gui::EditorWidgetBase *page) override
    {
        if (auto *performance = qobject_cast<kyv::ted::gui::PatchEditorWidget *>(page)) {
            performance->controllerUnit();
            performance->sequencesUnit();
            performance->midiUnitContainer();
            performance->multiFunctionKeys();
        }
        if (auto *synth = qobject_cast<kyv::ted::gui::SynthEditorWidget *>(page)) {
            for (int oscillator = 0; oscillator < synth->oscUnits().size(); ++oscillator)
                synth->oscUnit(oscillator);
            synth->makeVirtualControllers();
        }
    }
};

TEST_F(PublishEditSessionTest, EveryPageSendsAndKeepsWhatTheReferenceRecorded)
{
    expectReferenceSessions(publishtest::kPublishProgramPages);
}

}  // namespace
