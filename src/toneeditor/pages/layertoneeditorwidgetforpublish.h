#pragma once

#include "paramedit/timbreeditorwidgetforpublishmixin.h"
#include "toneeditor/pages/layertoneeditorwidget.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace kyv::vyro::gui {
class DetachableTabWidget;
}

namespace kyv::ted::gui {

// One row of a model's layer split list: the split's UI number, its name and the actual
// split number it plays.
struct LayerToneSplitRow {
    unsigned int uiNumber = 0;
    QString name;
    unsigned int actualNumber = 0;
};

// The model's layer split list, read once per process from ":/<model>/LayerToneSplits.txt"
// at the first list reload of any page that needs it and kept until the process ends; a
// later change of model keeps the first model's list. Before a model is set the default
// model's list is read. A list that cannot be read stays empty and is not tried again.
class LayerToneSplitList
{
public:
    // The UI numbers and names in file order (parallel lists).
    static const QList<unsigned int> &uiNumbers();
    static const QStringList &names();
    // The actual split number of each UI number; a later row of one UI number wins.
    static const QHash<unsigned int, unsigned int> &actualNumbers();
    // The UI number that plays `actualNumber`: of the rows that do, the first in file
    // order; -1 when no row does.
    static qint64 uiNumberOf(unsigned int actualNumber);

    // The rows of a list file, in file order. Each line is trimmed and read as 8-bit
    // text; fields are split at single tabs, empty fields counting. A line with fewer
    // than three fields is skipped.
    static QList<LayerToneSplitRow> readRows(QIODevice *device);

private:
    struct Lists;
    static const Lists &lists();
};

// The layer-tone page for a host that embeds timbre pages beside a tone page's common
// settings: every oscillator on a tab of its own with its sync button, the LFOs and the
// detune on "ETC", the tone page's common controls on "Common". The wave box of each
// oscillator edits the split UI number of the model's split list.
class LayerToneEditorWidgetForPublish : public LayerToneEditorWidget, public TimbreEditorWidgetForPublishMixin
{
    Q_OBJECT

public:
    explicit LayerToneEditorWidgetForPublish(QWidget *parent = nullptr);
    ~LayerToneEditorWidgetForPublish() override;

    QList<PartsSyncButton *> syncButtons() const override { return m_syncButtons; }
    void assignToneEditorWidget(ToneEditorWidget *tonePage) override;

    kyv::vyro::gui::DetachableTabWidget *tabWidget() const { return m_tabWidget; }
    QWidget *commonPage() const { return m_commonPage; }

public slots:
    void setDetachedWindowVisibles(bool visible) override;

protected:
    void reloadListItems_OscSplit() override;
    LayerToneOscUnitWidget *createOscUnitWidget(int index) override;
    QLayout *createOscWidgetLayout(QWidget *holder) override;
    void addOscWidgetToLayout(QLayout *layout, QWidget *unit, int index) override;
    void modifyWidgetPlacement() override;

private:
    kyv::vyro::gui::DetachableTabWidget *m_tabWidget;
    QWidget *m_commonPage = nullptr;
    QList<PartsSyncButton *> m_syncButtons;
};

}  // namespace kyv::ted::gui
