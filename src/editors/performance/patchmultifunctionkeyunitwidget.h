#pragma once

#include "editor/editorwidgetbase.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace Ui {
class PatchMultiFunctionKeyUnitWidget;
}

namespace kyv::ted::gui {

class EditorPartsComboBox;
class LookupComboBox;

// One multi-function key of a performance: its target and three index settings, every
// value at block {key number}. The index boxes follow the target (their lists, labels,
// enabled state and order), and a new target writes its default settings. Tone and
// pitch-bend values do not fit one byte: they are kept split over index 2 (low byte) and
// index 3 (high byte) and shown recombined in the index 2 box.
//
// Before an index edit is stored the keyboard is asked for the key's target: an edit
// made for another target than the keyboard's is dropped.
class PatchMultiFunctionKeyUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PatchMultiFunctionKeyUnitWidget(int number, QWidget *parent = nullptr);
    ~PatchMultiFunctionKeyUnitWidget() override;

    void initialize() override;
    void reload() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    bool setPsDataValueFromPartsWithResult(QWidget *part, QString value) override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    void reloadWidget(EditorPartsMixin *part) override;
    // The target box never offers the phrases this key cannot start, and the index boxes
    // hold this key's lists, whichever key the shared delegates served last.
    void assignItemListToParts(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    int number() const { return m_number; }
    // The stored raw target.
    unsigned int currentTarget() const;
    // The stored target's position in the target list; 0 when it is not in the list.
    int getTargetIndex() const;
    bool isExtended() const { return m_extended; }

signals:
    void targetChanged();

public slots:
    void updateByKeyboardInfo();
    // Keys 11 and 23 can stand as the stop key of phrase 1 and 2; others ignore it.
    void assignPhraseOff(bool isAssign);

private slots:
    // The target or the first index of this key changed.
    void onKeySettingChanged(uint id);

private:
    void onTargetChanged(bool writeDefaults);
    void onIndex1Changed();
    // The index box's list for this key and its target.
    QStringList indexList(EditorPartsComboBox *box);
    QStringList targetList() const;
    // Gives a box its items unless it holds that very list already: the tone list has
    // 643 entries, and every refresh would build them again.
    void assignBoxItems(LookupComboBox *box, const QStringList &items);
    // Stores a value of the split parameters: low byte at index 2, high byte at index 3.
    void storeSplitValue(unsigned int value, bool lowIsEdited);
    // Stores a box's default; the split parameters through the split.
    void storeDefault(EditorPartsComboBox *box);
    bool isIndexBox(QWidget *part) const;
    bool isSplitTarget(int target) const;
    QString keyOf(uint id) const;
    Block block() const { return {static_cast<unsigned short>(m_number)}; }

    std::unique_ptr<Ui::PatchMultiFunctionKeyUnitWidget> m_ui;
    int m_number;
    bool m_extended = false;
    // What assignBoxItems() gave each box last.
    QHash<LookupComboBox *, QStringList> m_boxItems;
    // Set when the keyboard check drops an index edit, so no undo step is recorded.
    bool m_editRefused = false;
};

}  // namespace kyv::ted::gui
