#pragma once

#include "editor/editorwidgetbase.h"

#include <QStringList>

#include <memory>

namespace Ui {
class PianoLayerWidget;
}

namespace kyv::ted::gui {

// One layer of a piano timbre (block {layer}) with its four splits. Everything but the
// enable switch is usable only while the layer is enabled.
class PianoLayerWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PianoLayerWidget(int layer, EditorWidgetBase *page);
    ~PianoLayerWidget() override;

    void initialize() override;
    Category category() const override { return kyv::vyro::sysex::PS::Piano; }

    int layer() const { return m_layer; }
    // The 128 key names the key selector offers, "C-1" to "G9".
    static const QStringList &keyNames();

private slots:
    void syncGroupBoxEnabled(int checkBoxState);

private:
    std::unique_ptr<Ui::PianoLayerWidget> m_ui;
    const int m_layer;
};

}  // namespace kyv::ted::gui
