/*
 * Supplies the choices of an oscillator's split-or-wave number. The choices are either split sets
 * followed by user instruments, or wave sets, picked by the oscillator's select parameter. setMode
 * reads that parameter and picks the list. getStringList and getPsValueList rebuild both lists on
 * every call and return the picked one.
 */
#include "editors/synth/synthoscsplitnumberdelegate.h"

#include "catalogue/psids.h"
#include "psdata/psdatacontainer.h"

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;

// Raw values are the positions 0 to count - 1.
QList<unsigned int> splitNumberPositions(qsizetype count)
{
    QList<unsigned int> values;
    values.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        values.append(static_cast<unsigned int>(i));
    return values;
}

}  // namespace

void SynthOscSplitNumberDelegate::setMode(const data::PsDataContainer *container,
                                          QVector<unsigned short> blocks, int index)
{
    QString selection;
    // With no container the selection stays empty and the wave list is used.
    if (container)
        selection = container->getData(kyv::PsId::Synth::OscSplitWaveSelect.id, blocks,
                                       static_cast<unsigned int>(index));
    // Exact and case-sensitive: only the split category's own name selects split sets.
    m_mode = selection == PS::PsUtility::categoryInfo(PS::Split).name ? PS::Split : PS::WaveParam;
}

void SynthOscSplitNumberDelegate::reloadList()
{
    using data::PsItemStringTable;
    QStringList splits = PsItemStringTable::getPresetPsList(PS::Split).names();
    const QStringList instruments = PsItemStringTable::getUserPsList(PS::Inst).names();
    // Instruments follow the presets: with 3 preset splits and 2 instruments, the instruments are
    // raw 3 and 4.
    for (const QString &name : instruments)
        splits.append(QStringLiteral("<INST> ") + name);
    m_values.insert(PS::Split, splitNumberPositions(splits.size()));
    m_strings.insert(PS::Split, splits);

    const QStringList waves = PsItemStringTable::getPresetPsList(PS::WaveParam).names();
    m_values.insert(PS::WaveParam, splitNumberPositions(waves.size()));
    m_strings.insert(PS::WaveParam, waves);
}

QStringList SynthOscSplitNumberDelegate::getStringList()
{
    reloadList();
    return m_strings.value(m_mode);
}

QList<unsigned int> SynthOscSplitNumberDelegate::getPsValueList()
{
    reloadList();
    return m_values.value(m_mode);
}

}  // namespace kyv::ted::gui
