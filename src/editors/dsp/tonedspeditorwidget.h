#pragma once

#include "editors/dsp/dspeditorwidget.h"

namespace kyv::ted::gui {

// The DSP page on the DSP fields every tone carries (category 3).
class ToneDspEditorWidget : public DspEditorWidget
{
    Q_OBJECT

public:
    explicit ToneDspEditorWidget(QWidget *parent = nullptr);

    Category category() const override;
    DspParameterDelegate *createDelegate() const override;
    void setupForPublish() override;
};

}  // namespace kyv::ted::gui
