#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

class QComboBox;
class QToolButton;

namespace Ui {
class PatchEtcSequencesUnitWidget;
}

namespace kyv::ted::gui {

// Tempo, step sequencer, arpeggiator, phrase and looper of one performance. The step
// sequence, arpeggio type, phrase and looper wave are numbers of other keyboard data:
// each is held by a hidden list whose index is the stored value (the category's presets
// first, then its store areas) and shown on a button with the data's area label and
// name, which opens the data selector on it.
class PatchEtcSequencesUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    using MemType = kyv::vyro::sysex::PS::MemType;

    explicit PatchEtcSequencesUnitWidget(QWidget *parent = nullptr);
    ~PatchEtcSequencesUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    bool setPsDataValueFromPartsWithResult(QWidget *part, QString value) override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    // Index of a number list -> (area, memory type): the category's preset count of
    // indexes are preset areas, the rest store areas from 0.
    static void indexToAreaAndMemType(Category category, int index, int &area, MemType &memType);
    // Lets the user choose the data of one group and moves its number list to it.
    void execDataSelect(Category category, QComboBox *numberCombo);
    // The button's two lines: the area label and the data's name; a negative index
    // leaves the text as it is.
    static void setDataSelectButtonText(int index, Category category, QToolButton *button);

private slots:
    void on_stepSeqNumberButton_clicked();
    void on_arpeggioTypeButton_clicked();
    void on_phraseNumberButton_clicked();
    void on_looperNumberButton_clicked();
    void on_stepSeqNumber_currentIndexChanged(int index);
    void on_arpeggioType_currentIndexChanged(int index);
    void on_phraseNumber_currentIndexChanged(int index);
    void on_looperNumber_currentIndexChanged(int index);

private:
    // The key range pair `part` belongs to; false when it belongs to none.
    bool keyRangePair(QWidget *part, QComboBox *&low, QComboBox *&high) const;

    std::unique_ptr<Ui::PatchEtcSequencesUnitWidget> m_ui;
};

}  // namespace kyv::ted::gui
