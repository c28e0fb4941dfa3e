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
    void assignToneEditorWidget(ToneEditorWidget *tonePage) override;

    // `child` at the top left of `container`, without margins.
    static void assignWidget(QWidget *container, QWidget *child);

    kyv::vyro::gui::DetachableTabWidget *tabWidget() const { return m_tabWidget; }
    QWidget *commonPage() const { return m_commonPage; }

public slots:
    void setDetachedWindowVisibles(bool visible) override;

private:
    // The ten tabs' pages, made the first time they are needed.
    const QList<QWidget *> &tabPages();

    kyv::vyro::gui::DetachableTabWidget *m_tabWidget;
    QList<QWidget *> m_tabPages;
    QWidget *m_commonPage = nullptr;
    QList<PartsSyncButton *> m_syncButtons;
};

}  // namespace kyv::ted::gui
