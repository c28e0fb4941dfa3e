/*
 * Builds lookup tables for DSP parameter values and hands them to the string table through the
 * delegate interface. initialize() walks the algorithm list once. It fills value strings, PS
 * values, inclusive ranges and defaults keyed by (algorithm name, parameter position), plus each
 * algorithm's assign-target names. setMode() reads the algorithm stored in the container and sets
 * the current key, and each getter then reads the table chosen by m_mode at that key. The tone
 * subclass changes only the parameter ids it reads.
 */
#include "editors/dsp/dspparameterdelegate.h"

#include "catalogue/psids.h"
#include "psdata/dspalgorithmlist.h"
#include "psdata/dspparametertype.h"
#include "psdata/psdatacontainer.h"

namespace kyv::ted::gui {

QStringList DspParameterDelegate::getStringList()
{
    // Mode 1 lists are keyed by the algorithm name alone, so the position half of the current key
    // plays no part.
    if (m_mode == 1)
        return m_assignTargetLists.value(m_currentKey.first);
    return m_stringLists.value(m_currentKey);
}

QList<unsigned int> DspParameterDelegate::getPsValueList()
{
    // Assign targets have no PS value or range tables, so mode 1 returns empty lists here and
    // below.
    if (m_mode == 1)
        return {};
    // QHash::value gives an empty list for a key with no entry, such as a plain-number parameter
    // or an algorithm not in the list.
    return m_psValueLists.value(m_currentKey);
}

QList<DspParameterDelegate::Range> DspParameterDelegate::getRangedPsValueList()
{
    if (m_mode == 1)
        return {};
    return m_rangedPsValueLists.value(m_currentKey);
}

void DspParameterDelegate::setMode(const kyv::ted::data::PsDataContainer *container, QVector<unsigned short>,
                                   int index)
{
    // With a null container the name stays empty.
    QString name;
    if (container) {
        const QString key = container->getKey(algorithmId(), {}, 0);
        name = container->getData(key);
        // An unset algorithm falls back to the container's default string for that key.
        if (name.isEmpty())
            name = container->defaultPsString(key);
    }
    m_currentKey.first = name;
    // In mode 1 the position is pinned to 0, so the key is the same whatever index the caller
    // passes.
    m_currentKey.second = m_mode == 0 ? static_cast<unsigned int>(index) : 0u;
}

bool DspParameterDelegate::hasSpecialDefaultValue()
{
    // Only the parameter value lists have a default; mode 1 reports none.
    return m_mode == 0;
}

unsigned int DspParameterDelegate::specialDefaultValue()
{
    // An unknown position is remembered as 0, so later queries agree.
    auto it = m_specialDefaultValues.find(m_currentKey);
    if (it == m_specialDefaultValues.end())
        it = m_specialDefaultValues.insert(m_currentKey, 0u);
    return it.value();
}

kyv::vyro::sysex::PS::ParamId DspParameterDelegate::algorithmId() const
{
    return kyv::PsId::Dsp::DspAlgorithm;
}

kyv::vyro::sysex::PS::ParamId DspParameterDelegate::assignTargetId() const
{
    return kyv::PsId::Dsp::DspPanelSwAssignParameterIndex;
}

void DspParameterDelegate::initialize(const kyv::ted::data::DspAlgorithmList *list)
{
    // The mode is reset before the empty-list check, so even a null list leaves mode 0. The tables
    // are not cleared, and earlier entries stay unless a key recurs.
    m_mode = 0;
    if (!list || list->isEmpty())
        return;
    for (const kyv::ted::data::DspAlgorithm &algorithm : *list) {
        const QString name = algorithm.name();
        QStringList names;
        const auto &parameters = algorithm.parameters().parameters7();
        for (int j = 0; j < parameters.size(); ++j) {
            const kyv::ted::data::DspParameter7 &parameter = parameters.at(j);
            names.append(parameter.name());
            const ListKey key(name, static_cast<unsigned int>(j));
            const kyv::ted::data::DspParameterType *type = parameter.type();
            const int lowest = parameter.minimum();
            // A definition without a known type is taken as a plain number.
            m_specialDefaultValues.insert(
                key, static_cast<unsigned int>(type ? type->userValueToMidiValue(parameter.defaultValue() - lowest)
                                                    : parameter.defaultValue()));
            if (!type || !type->hasStringValue())
                continue;
            QStringList strings;
            QList<unsigned int> values;
            QList<Range> ranges;
            // Each value from minimum to maximum inclusive gets one entry, so -2..2 yields five
            // entries, with -2 at position 0.
            for (int v = lowest; v <= parameter.maximum(); ++v) {
                const int position = v - lowest;
                strings.append(type->getString(position));
                values.append(static_cast<unsigned int>(type->userValueToMidiValue(position)));
                const QPair<int, int> slice = type->midiValueRange(position);
                // A slice (10, 20) becomes the range 10..19. An empty or one-value slice such as
                // (10, 10) keeps 10 at both ends.
                const int high = slice.second > slice.first ? slice.second - 1 : slice.first;
                ranges.append(Range(static_cast<unsigned int>(slice.first), static_cast<unsigned int>(high)));
            }
            m_stringLists.insert(key, strings);
            m_psValueLists.insert(key, values);
            m_rangedPsValueLists.insert(key, ranges);
        }
        // OFF is prepended after the loop, so target entry 0 is OFF and entry k+1 is parameter k.
        names.prepend(QStringLiteral("OFF"));
        m_assignTargetLists.insert(name, names);
    }
}

kyv::vyro::sysex::PS::ParamId ToneDspParameterDelegate::algorithmId() const
{
    return kyv::PsId::Tone::DspAlgorithm;
}

kyv::vyro::sysex::PS::ParamId ToneDspParameterDelegate::assignTargetId() const
{
    return kyv::PsId::Tone::DspPanelSwAssignParameterIndex;
}

}  // namespace kyv::ted::gui
