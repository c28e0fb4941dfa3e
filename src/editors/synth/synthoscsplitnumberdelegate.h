#pragma once

#include "catalogue/psutility.h"
#include "psdata/psitemstringtable.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace kyv::ted::gui {

// The list of a synth oscillator's split number (Synth id 2). What the number selects
// follows the same oscillator's split/wave selection (id 1): "Split" selects a split set
// (the preset split sets, then the user instrument sets marked "<INST> "), anything else
// a wave-parameter set. The value of an item is its position in its list. The lists are
// read afresh from the list files at every query, so an edited file shows at once.
class SynthOscSplitNumberDelegate : public kyv::ted::data::PsItemStringTable::Delegate
{
public:
    using Category = kyv::vyro::sysex::PS::Category;

    QStringList getStringList() override;
    QList<unsigned int> getPsValueList() override;
    // Chooses the list from the oscillator's selection in `container`.
    void setMode(const kyv::ted::data::PsDataContainer *container, QVector<unsigned short> blocks,
                 int index) override;

    Category mode() const { return m_mode; }
    // Builds both lists.
    void reloadList();

private:
    Category m_mode = kyv::vyro::sysex::PS::WaveParam;
    QHash<Category, QStringList> m_strings;
    QHash<Category, QList<unsigned int>> m_values;
};

}  // namespace kyv::ted::gui
