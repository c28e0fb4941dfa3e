#pragma once

#include "editors/sampling/samplingsplitunitwidget.h"
#include "editors/sampling/samplingsplitwaveparamunitwidget.h"

#include <QPointer>

namespace kyv::ted::gui {

class SamplingEditorWidget;

// A split tab of the Parameter Edit sampled-tone page. It holds its wave's point dials
// in a hidden box: the Points tab moves the points, and the dials store, send and record
// them. Positions, the stereo or mono scale and the press and release of a handle reach
// the dials through this unit.
class SamplingSplitUnitWidgetForPublish : public SamplingSplitUnitWidget
{
    Q_OBJECT

public:
    SamplingSplitUnitWidgetForPublish(int splitNumber, SamplingEditorWidget *page);

    void initialize() override;
    void setSplitPoint(kyv::ted::gui::SplitPointType::E type, double position) override;
    void setStereoOrMono(bool stereo) override;

    // Takes the split's wave-parameter unit (a SamplingSplitWaveParamUnitWidget) and
    // carries its point dials; any other unit is refused.
    void assignWaveParamUnit(EditorWidgetBase *unit);
    SamplingSplitWaveParamUnitWidget *waveParamUnit() const { return m_waveParamUnit; }

public slots:
    // Acts only for this unit's split.
    void performMouseButtonToSplitPointParts(unsigned int split, kyv::ted::gui::SplitPointType::E type, bool down);

private:
    QPointer<SamplingSplitWaveParamUnitWidget> m_waveParamUnit;
};

}  // namespace kyv::ted::gui
