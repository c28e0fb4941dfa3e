#pragma once

#include "editor/editorwidgetbase.h"
#include "editor/partssynchronizer.h"

#include <QList>

#include <memory>

class QLayout;

namespace Ui {
class LayerToneEditorWidget;
}

namespace kyv::ted::gui {

class LayerToneOscUnitWidget;

// Links the same parameter of every oscillator; no pair is ever left out.
class LayerTonePartsSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    using PartsSynchronizer::PartsSynchronizer;
    bool isSkip(EditorPartsMixin *source, EditorPartsMixin *target) override;
};

// A layer tone (category 8): six oscillators sharing a pitch LFO, an amplitude LFO and
// a detune. The oscillators are units placed through the hooks below, which a variant
// of the page may replace.
class LayerToneEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit LayerToneEditorWidget(QWidget *parent = nullptr);
    ~LayerToneEditorWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::LayerTone; }

    const QList<LayerToneOscUnitWidget *> &oscUnits() const { return m_oscUnits; }

protected:
    virtual void reloadListItems_OscSplit();
    virtual LayerToneOscUnitWidget *createOscUnitWidget(int index);
    virtual QLayout *createOscWidgetLayout(QWidget *holder);
    virtual void addOscWidgetToLayout(QLayout *layout, QWidget *unit, int index);
    virtual void modifyWidgetPlacement();
    Ui::LayerToneEditorWidget *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::LayerToneEditorWidget> m_ui;
    QList<LayerToneOscUnitWidget *> m_oscUnits;
};

}  // namespace kyv::ted::gui
