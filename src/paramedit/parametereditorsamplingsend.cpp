#include "paramedit/parametereditorsamplingsend.h"

#include "catalogue/psutility.h"
#include "editors/sampling/samplingsplitunitwidget.h"
#include "psdata/psdatacontainer.h"

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;

void ParameterEditorSamplingSend::resendEnvelopes(kyv::ted::data::PsDataContainer *sampling)
{
    const int splits = kyv::ted::gui::SamplingSplitUnitWidget::VisibleSplits;
    // The keyboard takes the envelopes over only when they arrive one by one; each
    // split's values go to its right channel too, on mono and stereo tones alike.
    for (const unsigned int id : PS::PsUtility::validIdList(PS::Sampling)) {
        const QString name = PS::PsUtility::idToString(PS::Sampling, id);
        if (!name.contains(QLatin1String("SAMPLING_SPLIT_AMP_ENVELOPE_")) &&
            !name.contains(QLatin1String("SAMPLING_SPLIT_PITCH_ENVELOPE_")))
            continue;
        for (int split = 0; split < splits; ++split) {
            const auto left = static_cast<unsigned short>(split);
            const auto right = static_cast<unsigned short>(split + splits);
            const QString value = sampling->getData(id, {left}, 0);
            sampling->sendData(value, id, {left}, 0);
            sampling->sendData(value, id, {right}, 0);
        }
    }
}

}  // namespace kyv::ped::gui
