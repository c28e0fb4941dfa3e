#pragma once

#include "editor/editorwidgetbase.h"

#include <QPointer>

#include <memory>

namespace Ui {
class PatchEtcEffectUnitWidget;
}

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

// Reverb, chorus, the master line switch, the performance's DSP and the master EQ of
// one performance. The performance page and the mixer page each hold one, on their own
// copies of the current performance; linked as twins, each copies every change of its
// page's container into the other's without sending it, so both copies stay equal.
//
// The DSP number is shown on a button that asks the DSP tab to choose (dspSelectRequired);
// the choice comes back through setDspNumberWithoutSend on both units and is an undo
// step only on the unit whose button started it. Undoing the number asks the DSP tab to
// select that DSP again (dspSelected).
class PatchEtcEffectUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    using MemType = kyv::vyro::sysex::PS::MemType;

    // The DSP numbers of the performance: 0 the tone's own DSP, 1..100 the presets,
    // 101..200 the user DSPs.
    static constexpr int DSP_NUMBER_MAX = 200;

    explicit PatchEtcEffectUnitWidget(QWidget *parent = nullptr);
    ~PatchEtcEffectUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    // The DSP (memory type and area) of performance DSP number n: 0 is the tone's DSP
    // (-1, 0), 1..100 preset areas 0..99, 101..200 store areas 0..99. False, leaving
    // both untouched, for a number outside 0..200.
    static bool dspNumberToMemTypeAndArea(int number, MemType &memType, int &area);

    // The other page's effect unit (not owned); set once both pages exist.
    void setTwin(PatchEtcEffectUnitWidget *twin) { m_twin = twin; }
    PatchEtcEffectUnitWidget *twin() const { return m_twin.data(); }

signals:
    void dspSelectRequired();
    void dspSelected(kyv::vyro::sysex::PS::Category category, kyv::vyro::sysex::PS::MemType memType, int area);

public slots:
    void onSentPsData(kyv::vyro::sysex::PS::Category category, uint id, QVector<unsigned short> block, uint index);
    void onPsDataChanged(kyv::ted::data::PsDataContainer *source, QString key);
    void setDspNumberWithoutSend(int number);
    void setDspLineWithoutSend(bool on);

private slots:
    void onDspSelectClicked();
    void updateDspSelectorButtonText();
    void emitDspChangedSignalIfUndoing(int number);

private:
    std::unique_ptr<Ui::PatchEtcEffectUnitWidget> m_ui;
    // Watched: the pages are torn down one after the other.
    QPointer<PatchEtcEffectUnitWidget> m_twin;
    bool m_isMirroring = false;
    bool m_isSettingDspNumber = false;
};

}  // namespace kyv::ted::gui
