#pragma once

#include "editor/editorwidgetbase.h"
#include "paramedit/timbreeditorwidgetforpublishmixin.h"

#include <memory>

namespace Ui {
class MelodyEditorWidgetForPublish;
}

namespace kyv::ted::gui {

// The melody tone page of the Parameter Edit page: the quick-edit values of a melody
// tone (attack, release, cutoff, octave shift, touch sense, vibrato) and three vibrato
// depths, with the companion tone page's level, sends and line select above them.
class MelodyEditorWidgetForPublish : public EditorWidgetBase, public TimbreEditorWidgetForPublishMixin
{
    Q_OBJECT

public:
    explicit MelodyEditorWidgetForPublish(QWidget *parent = nullptr);
    ~MelodyEditorWidgetForPublish() override;

    void initialize() override;
    // The vibrato type's names are among the fixed lists of the string table.
    void reloadListItems_Substance() override { }
    Category category() const override { return kyv::vyro::sysex::PS::Melody; }
    void assignToneEditorWidget(ToneEditorWidget *tonePage) override;

private:
    std::unique_ptr<Ui::MelodyEditorWidgetForPublish> m_ui;
};

}  // namespace kyv::ted::gui
