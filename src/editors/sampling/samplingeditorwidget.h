#pragma once

#include "editor/editorwidgetbase.h"
#include "editor/splitpointtype.h"

#include <QList>

#include <memory>

namespace Ui {
class SamplingEditorWidget;
}

namespace kyv::ted::gui {

class PartsSyncButton;
class SamplingSplitUnitWidget;

// The page of a user sampled tone: five split tabs, the split points of all splits on
// "Points", and the common LFO and looper parameters on "ETC". On reload it asks the
// keyboard to load the tone's wave and reads the sampling frequency and the stereo
// layout, which set the split points' scale.
class SamplingEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    static constexpr int SplitCount = 5;

    explicit SamplingEditorWidget(QWidget *parent = nullptr);
    ~SamplingEditorWidget() override;

    void initialize() override;
    void reload() override;
    void reloadListItems_Substance() override;
    void setDetachedWindowVisibles(bool visible) override;
    QList<PartsSyncButton *> syncButtons() const override { return m_syncButtons; }
    Category category() const override { return kyv::vyro::sysex::PS::Sampling; }

    // The split unit of one split; a variant page makes its own kind.
    virtual SamplingSplitUnitWidget *createSplitUnit(int splitNumber);
    // Set numbers at which reload reads the tone's sampling frequency (wave parameters)
    // and its stereo flag (sampling data).
    virtual unsigned int waveParamBaseArea(unsigned int toneNumber);
    virtual unsigned int samplingBaseArea(unsigned int toneNumber);

    const QList<SamplingSplitUnitWidget *> &splitUnits() const { return m_splitUnits; }

signals:
    void pointChanged(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, double d);

public slots:
    void setSplitPoint(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, double value);

private slots:
    void goToPointEdit();

protected:
    // The form, for the variants that rearrange it.
    Ui::SamplingEditorWidget *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::SamplingEditorWidget> m_ui;
    QList<SamplingSplitUnitWidget *> m_splitUnits;
    QList<PartsSyncButton *> m_syncButtons;
};

}  // namespace kyv::ted::gui
