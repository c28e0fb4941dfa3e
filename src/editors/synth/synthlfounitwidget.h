#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class SynthLfoUnitWidget;
}

namespace kyv::ted::gui {

class SynthEditorWidget;

// The editor of one of the two LFOs of a solo-synth tone (block 0 for LFO 1, 1 for
// LFO 2): wave, sync and clock lists and five dials. LFO 1 cannot be synced to itself,
// so its sync list never offers "Sync to LFO1".
class SynthLfoUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    SynthLfoUnitWidget(int lfo, SynthEditorWidget *page);
    ~SynthLfoUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    // LFO 1's sync box loses its self-sync entry whenever it is given its list.
    void assignItemListToParts(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Synth; }

    int lfo() const { return m_lfo; }

private slots:
    void copyLfoBlock();
    void pasteLfoBlock();

private:
    Block lfoBlock() const { return {static_cast<unsigned short>(m_lfo)}; }
    // Takes the self-sync entry out of LFO 1's sync box.
    void removeSelfSync();

    std::unique_ptr<Ui::SynthLfoUnitWidget> m_ui;
    const int m_lfo;
};

}  // namespace kyv::ted::gui
