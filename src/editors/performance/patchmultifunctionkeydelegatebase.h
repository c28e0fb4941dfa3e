#pragma once

#include "psdata/psitemstringtable.h"

#include <QString>

namespace kyv::ted::gui {

// Supplies the string table with the lists and the default of one of a multi-function
// key's three index parameters. The lists depend on the key's target, so setMode reads
// the target of the key about to be converted; with target Tone it also reads the key's
// zone, since any zone but the first starts at another default tone.
//
// A delegate serves one key at a time: callers set the mode and ask their questions
// before another key's mode is set.
class PatchMultiFunctionKeyDelegateBase : public kyv::ted::data::PsItemStringTable::Delegate
{
public:
    PatchMultiFunctionKeyDelegateBase();

    QStringList getStringList() override;
    QList<unsigned int> getPsValueList() override;
    void setMode(const kyv::ted::data::PsDataContainer *container, QVector<unsigned short> blocks, int index) override;
    // Every default of the index parameters depends on the target.
    bool hasSpecialDefaultValue() override { return true; }
    unsigned int specialDefaultValue() override;

    // Which index parameter this delegate serves: 0, 1 or 2.
    virtual int id() const = 0;

    int currentTarget() const { return m_currentTarget; }
    bool zoneFlag() const { return m_zoneFlag; }

private:
    int m_currentTarget = 0;
    // Target Tone with a zone other than the first.
    bool m_zoneFlag = false;
    // The zone text the flag was computed from.
    QString m_lastIndex1String;
    bool m_readingZone = false;
};

}  // namespace kyv::ted::gui
