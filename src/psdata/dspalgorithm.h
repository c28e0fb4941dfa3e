#pragma once

#include "psdata/dspparameters.h"

#include <QString>

namespace kyv::ted::data {

// One line of the DSP algorithm list with the parameters of its ".pls" file.
class DspAlgorithm
{
public:
    // Reads the columns of a trimmed list line (id in hexadecimal in 0..3, name in 5..36,
    // short name in 38..53, parameter-file base name from 55) and loads the parameters
    // from the file of that name beside `listFile`.
    void loadFromLine(const QString &line, const QString &listFile);

    static DspAlgorithm createNull();

    int id() const { return m_id; }
    QString name() const { return m_name; }
    QString shortName() const { return m_shortName; }
    QString fileName() const { return m_fileName; }
    const DspParameters &parameters() const { return m_parameters; }

private:
    int m_id = 0;
    QString m_name;
    QString m_fileName;
    QString m_shortName;
    DspParameters m_parameters;
};

}  // namespace kyv::ted::data
