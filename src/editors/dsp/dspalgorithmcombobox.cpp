/*
 * Filters the algorithm names the box shows by whether each contains "solo-synth" in lower case,
 * applying the stored filter to every list given to assignItemList().
 */
#include "editors/dsp/dspalgorithmcombobox.h"

namespace kyv::ted::gui {

DspAlgorithmComboBox::DspAlgorithmComboBox(QWidget *parent)
    : LookupComboBox(parent)
{
}

bool DspAlgorithmComboBox::isSoloSynthName(const QString &name)
{
    return name.toLower().contains(QStringLiteral("solo-synth"));
}

bool DspAlgorithmComboBox::fits(Filter filter, const QString &name)
{
    switch (filter) {
    case Filter::Normal:
        return !isSoloSynthName(name);
    case Filter::SoloSynth:
        return isSoloSynthName(name);
    case Filter::None:
        break;
    }
    // Filter::None keeps every name.
    return true;
}

void DspAlgorithmComboBox::assignItemList(QStringList items)
{
    // Drops the names that do not fit before the base class fills the box.
    items.removeIf([this](const QString &name) { return !fits(m_filter, name); });
    LookupComboBox::assignItemList(items);
}

void DspAlgorithmComboBox::setFilter(Filter filter, const QStringList &fullList)
{
    m_filter = filter;
    assignItemList(fullList);
}

}  // namespace kyv::ted::gui

#include "moc_dspalgorithmcombobox.cpp"
