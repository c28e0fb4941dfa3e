#pragma once

#include "editor/editorwidgetbase.h"

#include <QList>

#include <memory>

namespace Ui {
class DrumEditorWidget;
}

namespace kyv::ted::gui {

class EditorPartsDial2;

// A drum kit (category 6), one key's instrument block at a time: the key chosen as edit
// target gives the first block number of its seven settings and, with the split, of its
// four splits (instrument and top of the velocity range). The kit's two LFOs are shown
// beside it. The split tops are kept rising from split to split.
class DrumEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DrumEditorWidget(QWidget *parent = nullptr);
    ~DrumEditorWidget() override;

    void initialize() override;
    void setupForPublish() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void partsToDefault(EditorPartsMixin *part) override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    void reloadListItems_Substance() override;
    Category category() const override { return kyv::vyro::sysex::PS::Drum; }

    // Installs the list of the splits' instrument numbers; a publishing page supplies
    // its own list.
    virtual void reloadListItems_Inst();

    // The empty group a host may fill (with a tone page's common row).
    QWidget *toneBase() const;

private slots:
    void changeInstBlock(int bn);
    void copyCurrentInstBlock();
    void pasteCurrentInstBlock();

private:
    // The fifteen parts bound to the current key, in the order a key change rebinds them.
    QList<EditorPartsMixin *> perKeyParts() const;
    bool isRangeTop(const EditorPartsMixin *part) const;

    std::unique_ptr<Ui::DrumEditorWidget> m_ui;
    QList<EditorPartsDial2 *> m_velocityRangeHiDials;
};

}  // namespace kyv::ted::gui
