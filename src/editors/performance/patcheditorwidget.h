#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

class QLineEdit;

namespace kyv::ted::data {
class PsItemStringTable;
}

namespace Ui {
class PatchEditorWidget;
}

namespace kyv::ted::gui {

class EditorPartsLineEdit;
class PatchEtcControllerUnitWidget;
class PatchEtcEffectUnitWidget;
class PatchEtcMidiUnitContainerWidget;
class PatchEtcSequencesUnitWidget;
class PatchMultiFunctionKeyBaseWidget;
class PatchPartUnitWidget;

// The page of one performance: the four zones on the "Zone" tab and the units of the
// other tabs, sharing the performance's container, undo history and zone synchronizer.
// Values of the zones changed elsewhere arrive through the FromExternal signals and are
// routed to the units; the zones' own changes leave through part1234ChangedFromInternal.
class PatchEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchEditorWidget(QWidget *parent = nullptr);
    ~PatchEditorWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    // The page's lists and delegates, its tabs' included (what reloadListItems_Substance
    // installs): a host with more than one page of performances installs them before it
    // builds any.
    static void installItemLists(kyv::ted::data::PsItemStringTable &table);
    QList<PartsSyncButton *> syncButtons() const override;
    // The units of the tabs not shown yet.
    void makeLateUnits() override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    // The unit of zone part + 1; the publishing page supplies its own unit class.
    virtual PatchPartUnitWidget *createPartUnitWidget(int part);

    // The hidden editor of the performance name, which the publishing page takes over.
    QLineEdit *nameLineEdit() const;
    // Shows the "Zone MIDI" tab right after "Zone", or removes it.
    void changeZoneMidiTabVisible(bool on);

    // The zone units, zone 1 first.
    const QList<PatchPartUnitWidget *> &partUnits() const { return m_partUnits; }
    // The unit of the "Effect" tab, which the parameter editor pairs with the mixer's.
    PatchEtcEffectUnitWidget *effectUnit() const { return m_effectUnit; }
    // The units of the "Controller", "Sequencers", "MIDI" and "MF-Key" tabs, each made the
    // first time its tab shows (or now, when asked for; null before initialize()): the
    // sixteen MIDI parts and the twenty-five keys of four boxes each are a good part of
    // the page, and only the "Zone" tab shows when it opens.
    PatchEtcSequencesUnitWidget *sequencesUnit();
    PatchEtcControllerUnitWidget *controllerUnit();
    PatchEtcMidiUnitContainerWidget *midiUnitContainer();
    PatchMultiFunctionKeyBaseWidget *multiFunctionKeys();

signals:
    void dspSelectRequired();
    void dspNumberChangedFromExternal(int number);
    void part1ToneAreaChangedFromExternal(int area);
    void masterDspLineChangedFromExternal(bool on);
    void part1DspLineChangedFromExternal(bool on);
    void part1234ChangedFromInternal(uint part, uint psId, QString value);
    void part1234ChangedFromExternal(uint part, uint psId, QString value);
    void keyboardConnected();

public slots:
    void setDetachedWindowVisibles(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildZoneTab();
    // The Effect tab; the others wait for their first show.
    void buildUnitTabs();
    // Attaches `unit` and puts it alone into a tab's placeholder widget.
    void placeTabUnit(QWidget *placeholder, EditorWidgetBase *unit);
    // The same for a tab's unit made after the page was set up: made as the page's own
    // units were, before the page was handed out (nothing it stores while it sets itself
    // up reaches the performance or its undo history), and shown at once when its tab is
    // being shown. The unit is made in its placeholder: a move after it is set up would
    // re-polish all of it.
    void placeLateTabUnit(QWidget *placeholder, EditorWidgetBase *unit);
    // `unit`, made in `placeholder` if it is not yet and the page is set up.
    template<class Unit> Unit *lateTabUnit(Unit *&unit, QWidget *placeholder);
    void prepareMultiFunctionKeyTab();

    std::unique_ptr<Ui::PatchEditorWidget> m_ui;
    QList<PatchPartUnitWidget *> m_partUnits;
    PatchEtcControllerUnitWidget *m_controllerUnit = nullptr;
    PatchEtcSequencesUnitWidget *m_sequencesUnit = nullptr;
    PatchEtcEffectUnitWidget *m_effectUnit = nullptr;
    PatchEtcMidiUnitContainerWidget *m_midiUnitContainer = nullptr;
    QWidget *m_multiFunctionKeyHolder = nullptr;
    PatchMultiFunctionKeyBaseWidget *m_multiFunctionKeys = nullptr;
    EditorPartsLineEdit *m_nameLineEdit = nullptr;
    bool m_initialized = false;
};

}  // namespace kyv::ted::gui
