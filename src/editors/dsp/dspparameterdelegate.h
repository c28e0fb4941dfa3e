#pragma once

#include "catalogue/psutility.h"
#include "psdata/psitemstringtable.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kyv::ted::data {
class DspAlgorithmList;
}

namespace kyv::ted::gui {

// The lists of the DSP parameter values and of the rotary switch's assign targets. The
// meaning of a PARAMETER7 element depends on the algorithm stored in the same set, so
// every list is computed once per (algorithm name, parameter position) when the page
// loads its algorithms, and setMode() picks the one the next query is about.
//
// Mode 0 serves the value lists of the PARAMETER7 elements (and their defaults), mode 1
// the target list "OFF" + the algorithm's parameter names.
//
// Ranges are handed out inclusive on both ends, as the string table compares them: a
// value type's slice (low inclusive, high exclusive) becomes (low, high - 1), so the PS
// value on a slice's upper bound belongs to the next entry, as the type itself maps it.
class DspParameterDelegate : public kyv::ted::data::PsItemStringTable::Delegate
{
public:
    using Range = kyv::ted::data::PsItemStringTable::Range;
    using ListKey = QPair<QString, unsigned int>;

    DspParameterDelegate() = default;
    ~DspParameterDelegate() override = default;

    QStringList getStringList() override;
    QList<unsigned int> getPsValueList() override;
    QList<Range> getRangedPsValueList() override;
    void setMode(const kyv::ted::data::PsDataContainer *container, QVector<unsigned short> block, int index) override;
    bool hasSpecialDefaultValue() override;
    unsigned int specialDefaultValue() override;

    virtual kyv::vyro::sysex::PS::ParamId algorithmId() const;
    virtual kyv::vyro::sysex::PS::ParamId assignTargetId() const;

    // Sets mode 0 and builds every table from the list; a later algorithm of the same
    // name replaces an earlier one's entries position by position.
    void initialize(const kyv::ted::data::DspAlgorithmList *list);

    int m_mode = 0;

    const ListKey &currentKey() const { return m_currentKey; }
    const QHash<ListKey, QStringList> &stringLists() const { return m_stringLists; }
    const QHash<ListKey, QList<unsigned int>> &psValueLists() const { return m_psValueLists; }
    const QHash<ListKey, QList<Range>> &rangedPsValueLists() const { return m_rangedPsValueLists; }
    const QHash<ListKey, unsigned int> &specialDefaultValues() const { return m_specialDefaultValues; }
    const QHash<QString, QStringList> &assignTargetLists() const { return m_assignTargetLists; }

private:
    ListKey m_currentKey;
    QHash<ListKey, QStringList> m_stringLists;
    QHash<ListKey, QList<unsigned int>> m_psValueLists;
    QHash<ListKey, QList<Range>> m_rangedPsValueLists;
    QHash<ListKey, unsigned int> m_specialDefaultValues;
    QHash<QString, QStringList> m_assignTargetLists;
};

// The same lists for the DSP fields of a tone.
class ToneDspParameterDelegate : public DspParameterDelegate
{
public:
    kyv::vyro::sysex::PS::ParamId algorithmId() const override;
    kyv::vyro::sysex::PS::ParamId assignTargetId() const override;
};

}  // namespace kyv::ted::gui
