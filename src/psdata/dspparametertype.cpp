/*
 * Converts between controller values and enum indices through the equal slices of
 * getMidiValueBound.
 */
#include "psdata/dspparametertype.h"

namespace kyv::ted::data {

int DspEnumParameterType::midiValueToUserValue(int midi) const
{
    for (int v = 0; v < m_count; ++v) {
        // With 3 strings the bounds are 42, 85 and 128, so controller value 50 gives index 1.
        if (midi < getMidiValueBound(v))
            return v;
    }
    return m_count - 1;
}

int DspEnumParameterType::userValueToMidiValue(int value) const
{
    if (value == 0)
        return 0;
    if (value == m_count - 1 || m_count < 2)
        return 127;
    // For example, value 1 of 3 sends 64.
    return (128 * value) / (m_count - 1);
}

QPair<int, int> DspEnumParameterType::midiValueRange(int value) const
{
    return qMakePair(value == 0 ? 0 : getMidiValueBound(value - 1), getMidiValueBound(value));
}

}  // namespace kyv::ted::data
