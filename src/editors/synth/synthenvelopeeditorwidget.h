#pragma once

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class SynthEnvelopeEditorWidget;
}

namespace kyv::ted::gui {

class TvaEnvelopeSimpleGraph;

// The editor of one five-stage synth envelope (initial level, attack, decay to sustain,
// two releases, clock trigger) with a drawing of its shape that follows every change of
// a level or a time. The subclasses only name the parameters and the window title.
class SynthEnvelopeEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // `block`: the oscillator (0 to 5), or -1 for the total filter, whose parameters have
    // no block.
    explicit SynthEnvelopeEditorWidget(int block, QWidget *parent = nullptr);
    ~SynthEnvelopeEditorWidget() override;

    void initialize() override;
    void reload() override;
    void setupForPublish() override;
    Category category() const override { return kyv::vyro::sysex::PS::Synth; }

    using ParamId = kyv::vyro::sysex::PS::ParamId;

    virtual QString title() const = 0;
    // The envelope's parameters, as the named ids of the synth category.
    virtual ParamId initLevelId() const = 0;
    virtual ParamId attackTimeId() const = 0;
    virtual ParamId attackLevelId() const = 0;
    virtual ParamId decayTimeId() const = 0;
    virtual ParamId sustainLevelId() const = 0;
    virtual ParamId release1TimeId() const = 0;
    virtual ParamId release1LevelId() const = 0;
    virtual ParamId release2TimeId() const = 0;
    virtual ParamId release2LevelId() const = 0;
    virtual ParamId clockTriggerId() const = 0;
    virtual bool horzCenterLineExist() const { return false; }

    // A stored level (0 to the level maximum) as a step level (0 to 12287).
    unsigned int fixLevel(unsigned int level) const;
    // A stored time (0 to the time maximum) as a step rate: 1023 for no time, 0 for the
    // longest.
    unsigned int timeToRate(unsigned int time) const;

    const Block &block() const { return m_block; }
    TvaEnvelopeSimpleGraph *graph() const { return m_graph; }

private slots:
    void updateGraph();

private:
    std::unique_ptr<Ui::SynthEnvelopeEditorWidget> m_ui;
    Block m_block;
    TvaEnvelopeSimpleGraph *m_graph = nullptr;
};

// The pitch envelope of one oscillator; its drawing shows the centre line (pitch
// envelope levels are signed around it).
class SynthOscPitchEnvelopeEditorWidget : public SynthEnvelopeEditorWidget
{
    Q_OBJECT

public:
    using SynthEnvelopeEditorWidget::SynthEnvelopeEditorWidget;

    QString title() const override;
    ParamId initLevelId() const override { return kyv::PsId::Synth::OscPitchEnvelopeInitLevel; }
    ParamId attackTimeId() const override { return kyv::PsId::Synth::OscPitchEnvelopeAttackTime; }
    ParamId attackLevelId() const override { return kyv::PsId::Synth::OscPitchEnvelopeAttackLevel; }
    ParamId decayTimeId() const override { return kyv::PsId::Synth::OscPitchEnvelopeDecayTime; }
    ParamId sustainLevelId() const override { return kyv::PsId::Synth::OscPitchEnvelopeSustainLevel; }
    ParamId release1TimeId() const override { return kyv::PsId::Synth::OscPitchEnvelopeRelease1Time; }
    ParamId release1LevelId() const override { return kyv::PsId::Synth::OscPitchEnvelopeRelease1Level; }
    ParamId release2TimeId() const override { return kyv::PsId::Synth::OscPitchEnvelopeRelease2Time; }
    ParamId release2LevelId() const override { return kyv::PsId::Synth::OscPitchEnvelopeRelease2Level; }
    ParamId clockTriggerId() const override { return kyv::PsId::Synth::OscPitchEnvelopeClockTrigger; }
    bool horzCenterLineExist() const override { return true; }
};

// The filter envelope of one oscillator.
class SynthOscFilterEnvelopeEditorWidget : public SynthEnvelopeEditorWidget
{
    Q_OBJECT

public:
    using SynthEnvelopeEditorWidget::SynthEnvelopeEditorWidget;

    QString title() const override;
    ParamId initLevelId() const override { return kyv::PsId::Synth::OscFilterEnvelopeInitLevel; }
    ParamId attackTimeId() const override { return kyv::PsId::Synth::OscFilterEnvelopeAttackTime; }
    ParamId attackLevelId() const override { return kyv::PsId::Synth::OscFilterEnvelopeAttackLevel; }
    ParamId decayTimeId() const override { return kyv::PsId::Synth::OscFilterEnvelopeDecayTime; }
    ParamId sustainLevelId() const override { return kyv::PsId::Synth::OscFilterEnvelopeSustainLevel; }
    ParamId release1TimeId() const override { return kyv::PsId::Synth::OscFilterEnvelopeRelease1Time; }
    ParamId release1LevelId() const override { return kyv::PsId::Synth::OscFilterEnvelopeRelease1Level; }
    ParamId release2TimeId() const override { return kyv::PsId::Synth::OscFilterEnvelopeRelease2Time; }
    ParamId release2LevelId() const override { return kyv::PsId::Synth::OscFilterEnvelopeRelease2Level; }
    ParamId clockTriggerId() const override { return kyv::PsId::Synth::OscFilterEnvelopeClockTrigger; }
};

// The amplitude envelope of one oscillator.
class SynthOscAmpEnvelopeEditorWidget : public SynthEnvelopeEditorWidget
{
    Q_OBJECT

public:
    using SynthEnvelopeEditorWidget::SynthEnvelopeEditorWidget;

    QString title() const override;
    ParamId initLevelId() const override { return kyv::PsId::Synth::OscAmpEnvelopeInitLevel; }
    ParamId attackTimeId() const override { return kyv::PsId::Synth::OscAmpEnvelopeAttackTime; }
    ParamId attackLevelId() const override { return kyv::PsId::Synth::OscAmpEnvelopeAttackLevel; }
    ParamId decayTimeId() const override { return kyv::PsId::Synth::OscAmpEnvelopeDecayTime; }
    ParamId sustainLevelId() const override { return kyv::PsId::Synth::OscAmpEnvelopeSustainLevel; }
    ParamId release1TimeId() const override { return kyv::PsId::Synth::OscAmpEnvelopeRelease1Time; }
    ParamId release1LevelId() const override { return kyv::PsId::Synth::OscAmpEnvelopeRelease1Level; }
    ParamId release2TimeId() const override { return kyv::PsId::Synth::OscAmpEnvelopeRelease2Time; }
    ParamId release2LevelId() const override { return kyv::PsId::Synth::OscAmpEnvelopeRelease2Level; }
    ParamId clockTriggerId() const override { return kyv::PsId::Synth::OscAmpEnvelopeClockTrigger; }
};

// The envelope of the total filter (made with block -1).
class SynthTotalFilterEnvelopeEditorWidget : public SynthEnvelopeEditorWidget
{
    Q_OBJECT

public:
    using SynthEnvelopeEditorWidget::SynthEnvelopeEditorWidget;

    QString title() const override { return QStringLiteral("Total-Filter Envelope"); }
    ParamId initLevelId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeInitLevel; }
    ParamId attackTimeId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeAttackTime; }
    ParamId attackLevelId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeAttackLevel; }
    ParamId decayTimeId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeDecayTime; }
    ParamId sustainLevelId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeSustainLevel; }
    ParamId release1TimeId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeRelease1Time; }
    ParamId release1LevelId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeRelease1Level; }
    ParamId release2TimeId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeRelease2Time; }
    ParamId release2LevelId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeRelease2Level; }
    ParamId clockTriggerId() const override { return kyv::PsId::Synth::TotalFilterEnvelopeClockTrigger; }
};

}  // namespace kyv::ted::gui
