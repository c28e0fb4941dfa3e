#pragma once

// The simulated keyboard behind the process's communicator, and the parameter sends it
// received decoded down to their block numbers.

#include "../../editor/editortesthelpers.h"

#include "midi/sysex.h"
#include "psdata/psitemstringtable.h"

#include <QList>

#include <ostream>

namespace tonetest {

// One parameter send (IPS) the keyboard received.
struct ToneSentParam {
    int category = -1;
    unsigned int id = 0;
    unsigned int block0 = 0;
    unsigned int value = 0;
    unsigned int block1 = 0;

    bool operator==(const ToneSentParam &) const = default;
};

inline void PrintTo(const ToneSentParam &p, std::ostream *os)
{
    *os << "{category " << p.category << ", id " << p.id << ", block0 " << p.block0 << ", value " << p.value << ", block1 "
        << p.block1 << "}";
}

class ToneKeyboardTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        // The fixed lists the program installs at start-up (the drum line select's).
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
    }
    // The parameter sends since the last clear, in order.
    QList<ToneSentParam> sentToneParams()
    {
        drain();
        QList<ToneSentParam> params;
        for (const zqtest::ParamMessage &m : sentParams()) {
            if (m.action == kyv::vyro::sysex::IPS && m.hasValue)
                params.append({m.category, m.id, m.blocks[0], m.value, m.blocks[1]});
        }
        return params;
    }
};

}  // namespace tonetest
