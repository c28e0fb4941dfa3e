/*
 * Builds a synth editor page on a synth-category data container for each test and reads back what
 * the simulated keyboard received from it. SetUp runs the base keyboard setup first, then creates
 * and unlocks the container, hands it to the page, loads the list items and initializes the page.
 * It then clears the sent record, so each test sees only the messages its own steps cause.
 * TearDown destroys the page before the container it was given. sentSynthParams narrows the base
 * fixture's received messages to synth value messages, as comparable records that PrintTo spells
 * out in gtest failures.
 */
#pragma once

// A synth page built as the program builds it, on a category 9 container, against the
// simulated keyboard behind the process's communicator.

#include "../../editor/editortesthelpers.h"

#include "catalogue/psids.h"
#include "editors/synth/syntheditorwidget.h"
#include "editors/synth/synthenvelopeeditorwidget.h"
#include "editors/synth/synthlfounitwidget.h"
#include "editors/synth/synthoscunitwidget.h"
#include "psdata/psdatacontainer.h"

#include <QList>

#include <memory>
#include <ostream>

namespace synthtest {

// One parameter message of category 9 the keyboard received.
struct SynthSentParam {
    unsigned int id = 0;
    QVector<unsigned int> blocks;
    unsigned int value = 0;

    // The defaulted comparison compares id, blocks and value member by member, so EXPECT_EQ can
    // check a whole message at once.
    bool operator==(const SynthSentParam &) const = default;
};

inline void PrintTo(const SynthSentParam &p, std::ostream *os)
{
    *os << "{id " << p.id << ", blocks";
    for (const unsigned int b : p.blocks)
        *os << ' ' << b;
    *os << ", value " << p.value << "}";
}

class SynthPageTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        container = std::make_unique<kyv::ted::data::PsDataContainer>(kyv::vyro::sysex::PS::Synth);
        container->unlock();
        page = std::make_unique<kyv::ted::gui::SynthEditorWidget>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        clearSent();
    }
    void TearDown() override
    {
        // The page was given the container's raw pointer, so the page goes first.
        page.reset();
        container.reset();
        EditorKeyboardTest::TearDown();
    }

    kyv::ted::gui::SynthOscUnitWidget *osc(int n) const { return page->oscUnits().at(n); }
    kyv::ted::gui::SynthLfoUnitWidget *lfo(int n) const { return page->lfoUnits().at(n); }
    // A missing child records a failure naming it, but the lookup result is still returned and the
    // test goes on.
    template<typename T = QWidget> static T *child(QWidget *unit, const char *name)
    {
        T *found = unit->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString stored(kyv::vyro::sysex::PS::ParamId id, QVector<unsigned short> block,
                   unsigned int index = 0) const
    {
        return container->getData(id.id, block, index);
    }
    // The synth parameter messages the keyboard received since the last clear.
    QList<SynthSentParam> sentSynthParams()
    {
        drain();
        QList<SynthSentParam> params;
        for (const zqtest::ParamMessage &m : sentParams()) {
            // Only IPS messages of the synth category that carry a value are kept; the blocks
            // array is copied into a QVector so a record compares equal to a brace-initialized
            // expectation such as {id, {4, 0, 0, 0}, 127}.
            if (m.action == kyv::vyro::sysex::IPS && m.category == kyv::vyro::sysex::PS::Synth && m.hasValue)
                params.append({m.id, QVector<unsigned int>(std::begin(m.blocks), std::end(m.blocks)), m.value});
        }
        return params;
    }

    std::unique_ptr<kyv::ted::data::PsDataContainer> container;
    std::unique_ptr<kyv::ted::gui::SynthEditorWidget> page;
};

}  // namespace synthtest
