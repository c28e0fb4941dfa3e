#pragma once

#include "editor/lookupcombobox.h"

namespace kyv::ted::gui {

// The algorithm box of the DSP page. Normal tones and solo-synth tones take different
// algorithms; the box keeps the filter it was given across every list it receives, the
// framework's reloads of the full list included, so a list reload never offers an
// algorithm the tone cannot take.
class DspAlgorithmComboBox : public LookupComboBox
{
    Q_OBJECT

public:
    enum class Filter { None, Normal, SoloSynth };

    explicit DspAlgorithmComboBox(QWidget *parent = nullptr);

    void assignItemList(QStringList items) override;

    // Applies the filter to the full list and shows the rest.
    void setFilter(Filter filter, const QStringList &fullList);
    Filter filter() const { return m_filter; }

    // Whether an algorithm name fits a filter (compared in lower case).
    static bool isSoloSynthName(const QString &name);
    static bool fits(Filter filter, const QString &name);

private:
    Filter m_filter = Filter::None;
};

}  // namespace kyv::ted::gui
