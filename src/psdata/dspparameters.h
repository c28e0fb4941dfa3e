#pragma once

#include "psdata/dspparameter.h"

#include <QList>
#include <QString>

namespace kyv::ted::data {

// The parameters of one DSP algorithm, read from its ".pls" file, in index order.
class DspParameters
{
public:
    virtual ~DspParameters() = default;

    // A missing file gives no parameters; nameless entries are dropped.
    virtual void loadFromFile(const QString &path);

    const QList<DspParameter7> &parameters7() const { return m_parameters7; }
    const QList<DspParameter16> &parameters16() const { return m_parameters16; }

private:
    QList<DspParameter7> m_parameters7;
    QList<DspParameter16> m_parameters16;
};

}  // namespace kyv::ted::data
