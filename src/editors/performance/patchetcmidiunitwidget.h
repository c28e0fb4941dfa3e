#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class PatchEtcMidiUnitWidget;
}

namespace kyv::ted::gui {

// Where one performance part's notes go (tone generator, MIDI and USB outputs) and
// which channels it sends and receives on. Part n's channels default to channel n + 1.
class PatchEtcMidiUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PatchEtcMidiUnitWidget(int partNumber, QWidget *parent = nullptr);
    ~PatchEtcMidiUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    QString getDefaultValueFromParts(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    int partNumber() const { return m_partNumber; }
    // Part n's channels default to channel n + 1. The performance page registers these
    // defaults when it is set up: a performance made or reset before the MIDI tab is
    // first shown takes them.
    static void registerChannelDefaults(int partNumber);

private:
    std::unique_ptr<Ui::PatchEtcMidiUnitWidget> m_ui;
    const int m_partNumber;
};

}  // namespace kyv::ted::gui
