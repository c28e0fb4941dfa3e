#pragma once

#include "psdata/dspparametertype.h"

#include <QString>

namespace kyv::ted::data {

// One parameter of a DSP algorithm as its parameter file defines it.
class DspParameter
{
public:
    virtual ~DspParameter() = default;
    virtual void loadFromLine(const QString &line) = 0;

    // type = the shared type object of `id`; null for an id without a type.
    void setType(int id);

    QString name() const { return m_name; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int offset() const { return m_offset; }
    int defaultValue() const { return m_default; }
    // Null when the type id is unknown: callers check.
    const DspParameterType *type() const { return m_type; }
    int typeId() const { return m_typeId; }
    int rr() const { return m_rr; }

protected:
    QString m_name;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_offset = 0;
    int m_default = 0;
    int m_typeId = 0;
    const DspParameterType *m_type = nullptr;
    int m_rr = 0;
};

// A 7-bit parameter line: "Snn", blank, name in 16 columns, blank, then minimum,
// maximum, offset, default, type id and rr as two hexadecimal digits each, separated
// by single blanks.
class DspParameter7 : public DspParameter
{
public:
    void loadFromLine(const QString &line) override;
};

// A 16-bit parameter line. No algorithm has one, and the line is not read: such a
// parameter stays nameless and is dropped by DspParameters.
class DspParameter16 : public DspParameter
{
public:
    void loadFromLine(const QString &) override {}
};

}  // namespace kyv::ted::data
