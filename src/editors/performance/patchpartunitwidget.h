#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class PatchPartUnitWidget;
}

namespace kyv::ted::gui {

class PatchEditorWidget;

// One zone of a performance: tone, tuning, level, pan, sends, DSP line, key and bend
// ranges, shifts and the controller enables of one part, every value at block {part}.
// Values taken over from other pages arrive through the WithoutSend slots, which store
// them without sending them back to the keyboard and without recording undo steps.
class PatchPartUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PatchPartUnitWidget(int part, PatchEditorWidget *page);
    ~PatchPartUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *control, QString value) override;
    bool setPsDataValueFromPartsWithResult(QWidget *control, QString value) override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    int part() const { return m_part; }
    // The page the zone was made for (its parent widget may be a holder in the page).
    PatchEditorWidget *page() const { return m_page; }
    PartsSyncButton *syncButton() const { return m_syncButton; }
    // Volume, pan and reverb send, which the master line select changes together.
    QList<EditorPartsMixin *> getMasterLineSelectLinkagePartsList() const;

signals:
    void allSyncStateChangeRequired(bool on);
    // Raised by the publishing subclass for changes of its own block.
    void part1234Changed(uint part, uint psId, QString value);

public slots:
    void setSyncButtonState(bool b);
    void setPart1DspLineWithoutSend(bool b);
    void setPart1234DataWithoutSend(uint part, uint psId, QString value);

private slots:
    void copyCurrentPart();
    void pasteCurrentPart();

protected:
    // The form, for the publishing variant, which replaces the tone list by its selector button.
    Ui::PatchPartUnitWidget *ui() const { return m_ui.get(); }

private:
    bool isKeyRange(QWidget *control) const;
    // A low note at the top or a high note at the bottom of the list leaves no note
    // to move the other list to.
    bool keyRangeCannotBeOrdered(QWidget *control) const;
    EditorPartsMixin *controlOfId(uint psId) const;

    std::unique_ptr<Ui::PatchPartUnitWidget> m_ui;
    PatchEditorWidget *m_page;
    int m_part;
    PartsSyncButton *m_syncButton = nullptr;
};

}  // namespace kyv::ted::gui
