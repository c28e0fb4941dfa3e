/*
 * Builds the full performance page on a fresh, unlocked Patch-category container, in the program's
 * order, then clears setup's sends and undo steps. Unlike the MF-Key fixture, it does not call
 * reload() after initialize(). unit(zone) takes a 1-based zone number, while stored() and block
 * numbers are zero-based parts. sentPatchParams drains the keyboard link, then keeps only
 * value-carrying IPS messages of the Patch category, reducing each to id, first block and value.
 * Tests compare those reductions with == and print them through PrintTo.
 */
#pragma once

// A performance page built as the program builds it, on a category 2 container, against
// the simulated keyboard behind the process's communicator.

#include "../../editor/editortesthelpers.h"

#include "catalogue/psids.h"
#include "editor/dsplineselectbutton.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsslider.h"
#include "editor/lookupcombobox.h"
#include "editor/pslookupcombobox.h"
#include "editor/undobuffer.h"
#include "editors/performance/patcheditorwidget.h"
#include "editors/performance/patchpartunitwidget.h"
#include "formchild.h"
#include "psdata/psdatacontainer.h"

#include <QList>

#include <ostream>

#include <memory>

namespace performancetest {

// One parameter message the keyboard received, with its block numbers.
struct PerformanceSentParam {
    unsigned int id = 0;
    // The zero-based part: a zone 2 edit arrives as block 1.
    unsigned int block = 0;
    unsigned int value = 0;

    // The defaulted == compares all three fields, so whole QLists of sent params can be compared
    // in one expectation.
    bool operator==(const PerformanceSentParam &) const = default;
};

// gtest finds this overload by name, so failure output shows the three fields rather than raw
// bytes.
inline void PrintTo(const PerformanceSentParam &p, std::ostream *os)
{
    *os << "{id " << p.id << ", block " << p.block << ", value " << p.value << "}";
}

class PerformancePageTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        container = std::make_unique<kyv::ted::data::PsDataContainer>(kyv::vyro::sysex::PS::Patch);
        container->unlock();
        page = std::make_unique<kyv::ted::gui::PatchEditorWidget>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        clearSent();
        history()->clear();
    }
    void TearDown() override
    {
        page.reset();
        container.reset();
        EditorKeyboardTest::TearDown();
    }

    // Zones run 1 to 4 and map to indexes 0 to 3. Zone 0 falls outside the list.
    kyv::ted::gui::PatchPartUnitWidget *unit(int zone) const { return page->partUnits().at(zone - 1); }
    kyv::ted::gui::UndoBuffer *history() const { return page->getCurrentUndoBuffer(); }
    // Steps recorded since SetUp.
    int steps() const { return history()->position(); }
    QString stored(kyv::vyro::sysex::PS::ParamId id, unsigned short part) const
    {
        // part is zero-based: zone 2's volume is read with part 1.
        return container->getData(id.id, {part}, 0);
    }
    // The parameter messages of category 2 the keyboard received since the last clear.
    QList<PerformanceSentParam> sentPatchParams()
    {
        drain();
        QList<PerformanceSentParam> params;
        for (const zqtest::ParamMessage &m : sentParams()) {
            // Other actions, other categories and messages without a value are dropped. Only the
            // first block number is kept.
            if (m.action == kyv::vyro::sysex::IPS && m.category == kyv::vyro::sysex::PS::Patch && m.hasValue)
                params.append({m.id, m.blocks[0], m.value});
        }
        return params;
    }

    std::unique_ptr<kyv::ted::data::PsDataContainer> container;
    std::unique_ptr<kyv::ted::gui::PatchEditorWidget> page;
};

}  // namespace performancetest
