#pragma once

#include "editors/synth/syntheditorwidget.h"
#include "paramedit/timbreeditorwidgetforpublishmixin.h"

#include <QList>

namespace kyv::vyro::gui {
class DetachableTabWidget;
}

namespace kyv::ted::gui {

// The solo-synth tone page of the Parameter Edit page: everything the base page opens
// in windows of its own sits on ten tabs of one detachable tab widget (six oscillators,
// the LFOs, the total filter, the virtual controllers and the companion tone page's
// common controls); each oscillator tab carries its sync button.
class SynthEditorWidgetForPublish : public SynthEditorWidget, public TimbreEditorWidgetForPublishMixin
{
    Q_OBJECT

public:
    explicit SynthEditorWidgetForPublish(QWidget *parent = nullptr);

    QList<PartsSyncButton *> syncButtons() const override { return m_syncButtons; }
    SynthOscUnitWidget *createOscUnitWidget(int oscillator) override;
    void modifyWidgetPlacement() override;
    void setupForPublish() override;
    void assignToneEditorWidget(ToneEditorWidget *tonePage) override;

    // `child` at the top left of `container`, without margins.
    static void assignWidget(QWidget *container, QWidget *child);

    kyv::vyro::gui::DetachableTabWidget *tabWidget() const { return m_tabWidget; }
    QWidget *commonPage() const { return m_commonPage; }

public slots:
    void setDetachedWindowVisibles(bool visible) override;

protected:
    // Only the first oscillator and the tabs that fix the page's size are made with the
    // page; the other oscillators and the virtual controllers when their tab is first
    // shown or detached, or an oscillator when its sync button is switched on: a synced
    // change must reach every linked oscillator's data.
    bool defersOscUnit(int oscillator) const override;
    bool defersVirtualControllers() const override;
    void oscUnitMadeLate(int oscillator) override;
    void virtualControllersMadeLate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The ten tabs' pages, made the first time they are needed.
    const QList<QWidget *> &tabPages();
    // A page made late may need more room than the page had.
    void keepRoomForMadeTab();
    // Makes what tab `tab` shows, if it was left for later (its first show or its detach).
    void makeTabContents(qsizetype tab);

    kyv::vyro::gui::DetachableTabWidget *m_tabWidget;
    QList<QWidget *> m_tabPages;
    QWidget *m_commonPage = nullptr;
    QList<PartsSyncButton *> m_syncButtons;
    bool m_setUpForPublish = false;
};

}  // namespace kyv::ted::gui
