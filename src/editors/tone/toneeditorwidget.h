#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class ToneEditorWidget;
}

namespace kyv::ted::gui {

class EditorPartsLineEdit;
class ToneDspEditorWidget;

// The settings every tone has whatever its timbre (category 3): name, timbre type and
// number, level, system effect sends, line select and modulation switch, with the tone's
// own DSP in a window of its own. A host that shows a timbre page takes the common row
// (level, sends, line select) into that page and keeps the tone's sends and line select
// in step with part 1 of the performance through the signals and slots below.
class ToneEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ToneEditorWidget(QWidget *parent = nullptr);
    ~ToneEditorWidget() override;

    void initialize() override;
    void reload() override;
    void setupForPublish() override;
    void reloadListItems_Substance() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    void reloadWidget(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Tone; }

    // The row of level, sends and line select; a host may move it into its own layout,
    // its parts stay bound to this page.
    QWidget *commonBase() const;
    EditorPartsLineEdit *nameLineEdit() const;
    ToneDspEditorWidget *dspEditor() const { return m_dspEditor; }
    // For a host that seldom opens it (set before initialize()): the tone's DSP editor
    // stays a hidden child and becomes its window when its button first opens it.
    // Becoming a window re-styles every widget of the editor.
    void makeDspWindowWhenOpened();
    void hideUiForSynth();
    void hideLineSelector();
    // The tone DSP editor's algorithm list; read at that editor's next list reload, so a
    // host sets it before initialize().
    void setDspListResourcePath(const QString &path);

    // When set, reload points the performance's sync part at this tone.
    bool m_syncPartEnabled = true;

signals:
    // The tone's line select changed on this page; true for DSP.
    void dspLineSelectChanged(bool on);
    // Any other tone value changed, with its id and its new display string.
    void parameterChanged(uint psId, QString value);

public slots:
    // A send of the performance's part changed; part 1's chorus and reverb sends are
    // taken over without being sent back.
    void setFromPatch(uint part, uint patchPsId, QString value);
    // The performance's line state for this tone: stored and sent, never echoed.
    void setDspOnOffFromPatch(bool on);

private slots:
    void on_dspEditorPushButton_clicked();
    void reloadTimbreNumberWidget(QString timbreTypeText);
    void saveSyncPart(int index);
    int loadSyncPart();
    void onPsDataChanged(uint id, const QVector<unsigned short> &block, uint index);

private:
    std::unique_ptr<Ui::ToneEditorWidget> m_ui;
    ToneDspEditorWidget *m_dspEditor = nullptr;
    // Set while a line-select change is relayed, in either direction.
    bool m_lineSelectBusy = false;
    // Set while the performance's line state is stored.
    bool m_lineSelectFromPatch = false;
};

}  // namespace kyv::ted::gui
