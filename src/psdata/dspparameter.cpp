/*
 * Resolves a parameter's type id to its shared type object, and reads a 7-bit parameter line into
 * a name and six two-digit hexadecimal fields.
 */
#include "psdata/dspparameter.h"

#include "psdata/dspparametertypecontainer.h"

namespace kyv::ted::data {

void DspParameter::setType(int id)
{
    m_typeId = id;
    m_type = DspParameterTypeContainer::get(id);
}

void DspParameter7::loadFromLine(const QString &line)
{
    QString rest = line.mid(4);
    m_name = rest.left(16).trimmed();
    rest = rest.mid(17);
    int fields[6] = {0, 0, 0, 0, 0, 0};
    for (int &field : fields) {
        bool ok = false;
        const int v = rest.left(2).toInt(&ok, 16);
        // A field that does not read as hexadecimal counts as 0, so a bad type field selects type
        // id 0.
        field = ok ? v : 0;
        rest = rest.mid(3);
    }
    m_minimum = fields[0];
    m_maximum = fields[1];
    m_offset = fields[2];
    m_default = fields[3];
    setType(fields[4]);
    m_rr = fields[5];
}

}  // namespace kyv::ted::data
