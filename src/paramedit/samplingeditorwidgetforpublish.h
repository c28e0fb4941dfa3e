#pragma once

#include "editors/sampling/samplingeditorwidget.h"
#include "paramedit/timbreeditorwidgetforpublishmixin.h"

namespace kyv::ted::gui {

// The user sampled-tone page of the Parameter Edit page. Part 1's user sampled tone
// keeps its wave parameters and sampling data in areas of their own, so the reload reads
// the rate and the stereo flag there; each split carries the dials of its wave's points
// (hidden, moved from the Points tab); the companion tone page's level, sends and line
// select sit in the page's tone box.
class SamplingEditorWidgetForPublish : public SamplingEditorWidget, public TimbreEditorWidgetForPublishMixin
{
    Q_OBJECT

public:
    explicit SamplingEditorWidgetForPublish(QWidget *parent = nullptr);

    void initialize() override;
    unsigned int waveParamBaseArea(unsigned int toneNumber) override;
    unsigned int samplingBaseArea(unsigned int toneNumber) override;
    void assignToneEditorWidget(ToneEditorWidget *tonePage) override;

    static bool isMemUserTone(unsigned int toneNumber);

signals:
    // A handle of the Points tab was pressed (down) or released.
    void splitEditorMouseButtonStateChanged(unsigned int splitNumber, kyv::ted::gui::SplitPointType::E type,
                                            bool down);

private slots:
    SamplingSplitUnitWidget *createSplitUnit(int splitNumber) override;
};

}  // namespace kyv::ted::gui
