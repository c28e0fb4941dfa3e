#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class MelodySplitUnitWidget;
}

namespace kyv::ted::gui {

// One split of a melody timbre (block {split}): the split element it plays and its key
// and velocity ranges. A split copies to and pastes from the page's "Split" buffer.
class MelodySplitUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    MelodySplitUnitWidget(int split, EditorWidgetBase *page);
    ~MelodySplitUnitWidget() override;

    void initialize() override;
    Category category() const override { return kyv::vyro::sysex::PS::Melody; }

    int split() const { return m_split; }

private slots:
    void copyCurrentSplit();
    void pasteCurrentSplit();

private:
    std::unique_ptr<Ui::MelodySplitUnitWidget> m_ui;
    const int m_split;
};

}  // namespace kyv::ted::gui
