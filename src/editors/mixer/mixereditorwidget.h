#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class MixerEditorWidget;
}

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

class MixerExtUnitWidget;
class MixerMasterUnitWidget;
class MixerPartUnitWidget;
class PatchEtcEffectUnitWidget;

// The performance mixer: the sixteen part strips beside the external-input and master
// strips on the "Mixer" tab, the performance effect unit on the "Effect" tab. The page
// binds nothing itself; it builds and wires the units, relays the signals that keep
// parts 1 to 4 and part 1's tone and DSP line in step with the other tabs, and, when the
// master line select changes, gives every part on the DSP line the volume, pan and
// reverb send of the first one.
class MixerEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit MixerEditorWidget(QWidget *parent = nullptr);
    ~MixerEditorWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    QList<PartsSyncButton *> syncButtons() const override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    // The part strips, part number 0 first.
    const QList<MixerPartUnitWidget *> &partUnits() const { return m_partUnits; }
    MixerExtUnitWidget *extUnit() const { return m_extUnit; }
    MixerMasterUnitWidget *masterUnit() const { return m_masterUnit; }
    // The unit of the "Effect" tab, which the parameter editor pairs with the
    // performance page's.
    PatchEtcEffectUnitWidget *effectUnit() const { return m_effectUnit; }

signals:
    void part1ToneSent();
    void part1ToneAreaChangedFromExternal(int area);
    void part1DspLineChangedFromExternal(bool on);
    void part1234ChangedFromInternal(uint part, uint psId, QString value);
    void part1234ChangedFromExternal(uint part, uint psId, QString value);
    void dspStateChangedForTone(bool on);

public slots:
    void setDetachedWindowVisibles(bool visible) override;

private:
    // The master line switched: the tone hears it, and the parts on the line share
    // their values again.
    void onMasterLineSelectChanged(kyv::ted::data::PsDataContainer *container);
    void buildPartStrips();
    void buildExtAndMasterStrips();
    void equalizeStripSizes();
    void buildEffectTab();

    std::unique_ptr<Ui::MixerEditorWidget> m_ui;
    QList<MixerPartUnitWidget *> m_partUnits;
    MixerExtUnitWidget *m_extUnit = nullptr;
    MixerMasterUnitWidget *m_masterUnit = nullptr;
    PatchEtcEffectUnitWidget *m_effectUnit = nullptr;
};

}  // namespace kyv::ted::gui
