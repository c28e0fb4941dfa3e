#pragma once

// A mixer page built as the parameter editor builds it, on a category 2 container,
// against the simulated keyboard behind the process's communicator.

#include "../../editor/editortesthelpers.h"

#include "catalogue/psids.h"
#include "editor/dsplineselectbutton.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsslider.h"
#include "editor/pslookupcombobox.h"
#include "editor/undobuffer.h"
#include "editors/mixer/mixereditorwidget.h"
#include "editors/mixer/mixerpartunitwidget.h"
#include "formchild.h"
#include "psdata/psdatacontainer.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <ostream>

namespace mixertest {

// The pages and listed units this program registers.
inline const QStringList kMixerProgramPages{
    QStringLiteral("MixerEditorWidget"), QStringLiteral("MixerExtUnitWidget"),
    QStringLiteral("MixerMasterUnitWidget"), QStringLiteral("PatchEditorWidget"),
    QStringLiteral("SpecEditorWidget")};

// One performance parameter message the keyboard received, with its first block number.
struct MixerSentParam {
    unsigned int id = 0;
    unsigned int block = 0;
    unsigned int value = 0;

    bool operator==(const MixerSentParam &) const = default;
};

inline void PrintTo(const MixerSentParam &p, std::ostream *os)
{
    *os << "{id " << p.id << ", block " << p.block << ", value " << p.value << "}";
}

class MixerPageTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        container = std::make_unique<kyv::ted::data::PsDataContainer>(kyv::vyro::sysex::PS::Patch);
        container->unlock();
        page = std::make_unique<kyv::ted::gui::MixerEditorWidget>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        page->reload();
        settle();
    }
    void TearDown() override
    {
        page.reset();
        container.reset();
        EditorKeyboardTest::TearDown();
    }

    // Forgets what was sent and recorded so far.
    void settle()
    {
        clearSent();
        history()->clear();
    }

    kyv::ted::gui::MixerPartUnitWidget *strip(int part) const { return page->partUnits().at(part); }
    kyv::ted::gui::UndoBuffer *history() const { return page->getCurrentUndoBuffer(); }
    int steps() const { return history()->position(); }

    unsigned int raw(kyv::vyro::sysex::PS::ParamId id, int part) const
    {
        return container->getDataAsPsValue(id.id, {static_cast<unsigned short>(part)}, 0);
    }
    // Stores without sending, as a value received from the keyboard would be.
    void store(kyv::vyro::sysex::PS::ParamId id, int part, unsigned int value)
    {
        container->setData(value, id.id, {static_cast<unsigned short>(part)}, 0, false);
    }
    void storeMaster(kyv::vyro::sysex::PS::ParamId id, unsigned int value)
    {
        container->setData(value, id.id, {}, 0, false);
    }
    // The master line select and the DSP line of the given parts on, then a clean slate.
    void lineUp(bool masterOn, std::initializer_list<int> dspParts)
    {
        for (int part : dspParts)
            store(kyv::PsId::Patch::SgPartLineSelect, part, 1);
        storeMaster(kyv::PsId::Patch::SgMasterLineSelect, masterOn ? 1 : 0);
        page->reload();
        settle();
    }

    // The performance parameter messages the keyboard received since the last clear.
    QList<MixerSentParam> sentPatchParams()
    {
        drain();
        QList<MixerSentParam> params;
        for (const zqtest::ParamMessage &m : sentParams()) {
            if (m.action == kyv::vyro::sysex::IPS && m.category == kyv::vyro::sysex::PS::Patch && m.hasValue)
                params.append({m.id, m.blocks[0], m.value});
        }
        return params;
    }

    std::unique_ptr<kyv::ted::data::PsDataContainer> container;
    std::unique_ptr<kyv::ted::gui::MixerEditorWidget> page;
};

}  // namespace mixertest
