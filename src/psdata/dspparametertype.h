/*
 * Defines how a DSP parameter's value is shown and how it converts to and from a controller's
 * 0..127. An enum type holds a count of strings and cuts 0..128 into that many slices through
 * getMidiValueBound, and both directions of conversion use those slices. A plain-number type
 * passes values through unchanged and has no strings. The macro builds each enum type from its
 * string list and takes the count from the list's length, so the strings and the slicing always
 * agree.
 */
#pragma once

#include <QPair>
#include <QString>

#include <cstddef>
#include <iterator>

namespace kyv::ted::data {

// How a DSP parameter's value shows and maps to and from a controller's 0..127.
// One shared object per type id (DspParameterTypeContainer).
class DspParameterType
{
public:
    virtual ~DspParameterType() = default;
    // True only for the enum types; the plain-number type's getString always returns an empty
    // string.
    virtual bool hasStringValue() const = 0;
    // Empty for a value outside the type's list.
    virtual QString getString(int value) const = 0;
    virtual int midiValueToUserValue(int midi) const = 0;
    virtual int userValueToMidiValue(int value) const = 0;
    // Controller range of a value: low inclusive, high exclusive.
    virtual QPair<int, int> midiValueRange(int value) const = 0;
};

// A value shown as one of `count` strings; the controller range is cut into `count`
// equal slices.
class DspEnumParameterType : public DspParameterType
{
public:
    bool hasStringValue() const override { return true; }
    int midiValueToUserValue(int midi) const override;
    int userValueToMidiValue(int value) const override;
    QPair<int, int> midiValueRange(int value) const override;

    int count() const { return m_count; }
    // Upper (exclusive) controller bound of value i.
    int getMidiValueBound(int i) const { return (128 * (i + 1)) / m_count; }

protected:
    // Protected, so only the macro-built subclasses construct one, each passing its own string
    // count.
    explicit DspEnumParameterType(int count)
        : m_count(count)
    {
    }

    template <std::size_t N>
    static QString stringAt(const char *const (&strings)[N], int value)
    {
        // An index outside the list gives an empty string instead of reading past the array.
        if (value < 0 || value >= int(N))
            return QString();
        return QString::fromLatin1(strings[value]);
    }

    // Number of strings; every bound divides by it.
    int m_count;
};

// A plain number that maps to the controller unchanged.
class Dsp00to7FParameterType : public DspParameterType
{
public:
    bool hasStringValue() const override { return false; }
    QString getString(int) const override { return QString(); }
    // The value passes through unchanged, and nothing is clamped here.
    int midiValueToUserValue(int midi) const override { return midi; }
    int userValueToMidiValue(int value) const override { return value; }
    // Returns (0, 0), because a plain number has no slice of the controller range.
    QPair<int, int> midiValueRange(int) const override { return qMakePair(0, 0); }
};

// Each expansion declares a class whose count is the number of strings given and whose getString
// indexes them; for example, two strings give bounds 64 and 128.
#define ZQ_DSP_ENUM_TYPE(ClassName, ...)                                                  \
    class ClassName : public DspEnumParameterType                                         \
    {                                                                                     \
    public:                                                                               \
        ClassName()                                                                       \
            : DspEnumParameterType(int(std::size(kStrings)))                              \
        {                                                                                 \
        }                                                                                 \
        QString getString(int value) const override { return stringAt(kStrings, value); } \
                                                                                          \
    private:                                                                              \
        static constexpr const char *kStrings[] = {__VA_ARGS__};                          \
    };

// The display strings need not match the index: Dsp0to2 and Dsp0to7 start at "1", so index 0 shows
// as "1".
ZQ_DSP_ENUM_TYPE(DspSlowFastParameterType, "SL", "FS")
ZQ_DSP_ENUM_TYPE(DspBrakeParameterType, "ROT", "STP")
ZQ_DSP_ENUM_TYPE(DspLfoWaveForm1ParameterType, "OFF", "SIN", "TRI", "RND")
ZQ_DSP_ENUM_TYPE(DspLfoWaveForm2ParameterType, "SIN", "TRI", "RND")
ZQ_DSP_ENUM_TYPE(DspLfoWaveForm3ParameterType, "SIN", "TRI")
ZQ_DSP_ENUM_TYPE(DspChorusModeParameterType, "MO", "ST", "TRI")
ZQ_DSP_ENUM_TYPE(Dsp0to1ParameterType, "0", "1")
ZQ_DSP_ENUM_TYPE(Dsp0to2ParameterType, "1", "2", "3")
ZQ_DSP_ENUM_TYPE(Dsp0to3ParameterType, "0", "1", "2", "3")
ZQ_DSP_ENUM_TYPE(Dsp0to5ParameterType, "0", "1", "2", "3", "4", "5")
ZQ_DSP_ENUM_TYPE(Dsp0to7ParameterType, "1", "2", "3", "4", "5", "6", "7", "8")
ZQ_DSP_ENUM_TYPE(DspDelayTypeParameterType, "1", "2")
ZQ_DSP_ENUM_TYPE(DspDelayLevelParameterType, "0", "1", "2", "3", "4", "5")
ZQ_DSP_ENUM_TYPE(DspLoFiLevelParameterType, "0", "1", "2", "3", "4", "5")
ZQ_DSP_ENUM_TYPE(DspSynthDelayLvParameterType, "0", "1", "2", "3", "4", "5")
ZQ_DSP_ENUM_TYPE(DspTempoSyncParameterType, "OFF", "1/4", "1/3", "3/8", "1/2", "2/3", "3/4", "1", "4/3", "3/2", "2")

#undef ZQ_DSP_ENUM_TYPE

class DspDefaultParameterType : public Dsp00to7FParameterType
{
};
// These subclasses add nothing to the plain-number type; they only give a type id its own class in
// the container.
class DspMinusPlusParameterType : public Dsp00to7FParameterType
{
};
class DspWahResoParameterType : public Dsp00to7FParameterType
{
};
class DspDelayTimeParameterType : public Dsp00to7FParameterType
{
};

}  // namespace kyv::ted::data
