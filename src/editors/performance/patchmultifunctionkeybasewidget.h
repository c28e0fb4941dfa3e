#pragma once

#include "editor/editorwidgetbase.h"

#include <QPointer>
#include <QSize>

#include <memory>

class QScrollArea;

namespace Ui {
class PatchMultiFunctionKeyBaseWidget;
}

namespace kyv::ted::data {
class PsDataContainer;
class PsItemStringTable;
}  // namespace kyv::ted::data

namespace kyv::ted::gui {

class PatchMultiFunctionKeyUnitWidget;

// The multi-function keys of a performance: the switch that enables them, their lowest
// key (notes 72 to 96) and one unit per key, 25 in a five-by-five grid. Units 0-10 can
// start phrase 1 and units 12-22 phrase 2; while one of them does and the lowest key
// leaves room for it, unit 11 (or 23) stands as that phrase's stop key.
//
// The page installs the target list and the delegates of the three index settings that
// its units show.
class PatchMultiFunctionKeyBaseWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    static constexpr int KeyCount = 25;
    // The note of unit 0; the lowest key is one of the 25 notes from here.
    static constexpr int FirstKeyNote = 72;

    explicit PatchMultiFunctionKeyBaseWidget(QWidget *parent = nullptr);
    ~PatchMultiFunctionKeyBaseWidget() override;

    void initialize() override;
    void reloadListItems_Substance() override;
    // The target and lowest-key lists and the three index delegates. The performance
    // page installs them with its own lists: a performance loaded before the tab is
    // first shown converts its keys' values through them.
    static void installItemLists(kyv::ted::data::PsItemStringTable &table);
    // The lowest-key box offers only the notes the keys can start at.
    void assignItemListToParts(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    const QList<PatchMultiFunctionKeyUnitWidget *> &keyUnits() const { return m_keyUnits; }

signals:
    void keyboardConnected();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void assignPhraseOffToKeyUnit();

private:
    // Inside a scroll area (the main window's pages) the keys scroll with the page while
    // the page scrolls, and in their own area only while it does not: never two scroll
    // bars one inside the other.
    void fitKeysToEnclosingScroll();

    std::unique_ptr<Ui::PatchMultiFunctionKeyBaseWidget> m_ui;
    QList<PatchMultiFunctionKeyUnitWidget *> m_keyUnits;
    QPointer<QScrollArea> m_enclosingScroll;
    // What the enclosing scroll area's contents need while the keys scroll in their own
    // area; measured whenever they do.
    QSize m_needWithKeysScrolling;
};

}  // namespace kyv::ted::gui
