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
    ParamId nameId() const override;
    ParamId revSendId() const override;
    ParamId rotSwOnOffId() const override;
    ParamId assignTargetId() const override;
    ParamId assignOnValueId() const override;
    ParamId assignOffValueId() const override;
    ParamId algorithmId() const override;
    ParamId parameter7Id() const override;
    void setupForPublish() override;
};

}  // namespace kyv::ted::gui
