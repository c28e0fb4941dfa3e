#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class DspParameter7UnitWidget;
}

namespace kyv::ted::data {
class DspParameter;
}

namespace kyv::ted::gui {

class DspEditorWidget;

// One parameter of the current DSP algorithm: element `index` of the PARAMETER7
// parameter, shown as a dial for a plain number or as a combo box for a parameter whose
// values have names. Both controls are bound to the element; only the shown one is
// loaded and reported.
class DspParameter7UnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    DspParameter7UnitWidget(int index, DspEditorWidget *editor);
    ~DspParameter7UnitWidget() override;

    void initialize() override;
    void reload() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    QString getDefaultValueFromParts(EditorPartsMixin *part) override;
    void reloadWidget(EditorPartsMixin *part) override;
    void reloadListItems_Substance() override;
    Category category() const override;

    // Shows `parameter` (nothing for null); with setDefault the shown control moves to
    // the parameter's default, which is stored and sent like a user's change.
    virtual void assignDspParameterInfo(const kyv::ted::data::DspParameter *parameter, bool setDefault);

    // The control that carries the element now, or null when the unit shows nothing.
    EditorPartsMixin *currentParameterParts() const;
    // True while the unit shows a parameter.
    bool isValid() const;
    int index() const { return m_index; }

private:
    bool isShownAndEnabled(QWidget *widget) const;

    std::unique_ptr<Ui::DspParameter7UnitWidget> m_ui;
    int m_index;
    DspEditorWidget *m_editor;
};

}  // namespace kyv::ted::gui
