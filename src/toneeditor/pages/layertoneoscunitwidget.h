#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class LayerToneOscUnitWidget;
}

namespace kyv::ted::gui {

class LayerToneEditorWidget;

// One oscillator of a layer tone (block {n}). Its fine pitch is a dial of half steps
// over the stored signed value; its key and velocity ranges keep low below high.
class LayerToneOscUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    LayerToneOscUnitWidget(int index, LayerToneEditorWidget *page);
    ~LayerToneOscUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    Category category() const override { return kyv::vyro::sysex::PS::LayerTone; }

    virtual unsigned int splitNumberPsId() const;
    QWidget *contentsWidget() const;
    int index() const { return m_index; }

protected:
    Ui::LayerToneOscUnitWidget *ui() const { return m_ui.get(); }

private slots:
    void copyOscBlock();
    void pasteOscBlock();

private:
    // A range part's request: stores it when low stays below high, else moves the part
    // that asked to the nearest value that does; refuses (and shows the stored value
    // again) when there is none.
    void storeRange(QWidget *part, const QString &value, int low, int high, bool lowAsked);

    std::unique_ptr<Ui::LayerToneOscUnitWidget> m_ui;
    const int m_index;
    LayerToneEditorWidget *m_page;
};

}  // namespace kyv::ted::gui
