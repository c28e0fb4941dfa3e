#pragma once

#include "editor/editorwidgetbase.h"

#include <QList>

#include <memory>

namespace Ui {
class WaveSplitEditorWidget;
class WaveSplitUnitWidget;
}  // namespace Ui

namespace kyv::ted::gui {

// The sixteen key ranges of a split, gap-free and ascending, made from the stored upper
// keys: each upper key is raised above the one before where needed, the last one is 127,
// and each split starts one key above the split before it.
struct KeySplits {
    QList<int> lows;
    QList<int> highs;
    // The upper keys after ordering, before the limit to 127 (what the keyboard view draws).
    QList<int> orderedHighs;
};
KeySplits normalizeKeySplits(const QList<int> &storedHighs, int maximumKey = 127);

// One wave split: its upper key, its wave and the offsets and envelopes it uses. The
// unit is moved between wave splits by the editor's selector.
class WaveSplitUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    WaveSplitUnitWidget(int number, EditorWidgetBase *parent);
    ~WaveSplitUnitWidget() override;

    Category category() const override { return kyv::vyro::sysex::PS::Split; }
    void initialize() override;
    void reloadWidget(EditorPartsMixin *part) override;

    void setBlockNumber(int blockNumber);
    int blockNumber() const { return m_blockNumber; }
    void reloadKeyRange();

private slots:
    // Every value of this wave split but its key range, into and out of the page's
    // "WaveSplitBlock" buffer.
    void copyWaveSplitBlock();
    void pasteWaveSplitBlock();

private:
    std::unique_ptr<Ui::WaveSplitUnitWidget> m_ui;
    int m_blockNumber = 0;
};

// The window that shows four wave splits at a time on a keyboard of all sixteen, and keeps
// their key ranges gap-free and ascending whenever the set changes.
class WaveSplitEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit WaveSplitEditorWidget(QWidget *parent = nullptr);
    ~WaveSplitEditorWidget() override;

    Category category() const override { return kyv::vyro::sysex::PS::Split; }
    void initialize() override;
    void reload() override;

    const QList<WaveSplitUnitWidget *> &units() const { return m_units; }

    // Brings every stored key range in line with the upper keys, storing (and so sending)
    // only the values that change. Runs once at a time across all editors: the changes it
    // stores report back to it and are not normalised again.
    void updateKeySplit();

private slots:
    void changeSplitNumbers(int baseNumber);

private:
    std::unique_ptr<Ui::WaveSplitEditorWidget> m_ui;
    QList<WaveSplitUnitWidget *> m_units;
};

}  // namespace kyv::ted::gui
