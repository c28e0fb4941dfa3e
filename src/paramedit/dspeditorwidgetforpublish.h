#pragma once

#include "editors/dsp/dspeditorwidget.h"

namespace kyv::ted::gui {

// The DSP page of the Parameter Edit page. A new algorithm leaves the keyboard's DSP
// edit screen first, which only a model that lets the computer drive its panel can do.
class DspEditorWidgetForPublish : public DspEditorWidget
{
    Q_OBJECT

public:
    explicit DspEditorWidgetForPublish(QWidget *parent = nullptr);

    void exitOzvDspEdit() override;
};

}  // namespace kyv::ted::gui
