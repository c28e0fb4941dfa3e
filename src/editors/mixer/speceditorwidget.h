#pragma once

#include "editor/editorwidgetbase.h"

#include <QList>
#include <QPair>

#include <memory>

namespace Ui {
class SpecEditorWidget;
}

namespace kyv::ted::gui {

// The keyboard's system settings: tuning, transpose, MIDI device and channels, NRPN
// program changes, phrase recording and the performance filter. Nine switches share the
// performance filter as the bits of one number: each toggle stores and sends the whole
// mask as the switches stand, each reload shows one switch's bit. Switching local
// control off also silences every MIDI channel, so no note hangs that the keyboard's own
// keys started.
class SpecEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SpecEditorWidget(QWidget *parent = nullptr);
    ~SpecEditorWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void reloadListItems_Substance() override;
    void reloadWidget(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Spec; }

private:
    // Binds `part` to the performance filter and gives it bit `bit` of the mask.
    void setupPerformFilterParts(EditorPartsMixin *part, unsigned int bit);
    bool isPerformanceFilterPart(QWidget *part) const;

    std::unique_ptr<Ui::SpecEditorWidget> m_ui;
    // The filter switches and their bits, in binding order.
    QList<QPair<EditorPartsMixin *, unsigned int>> m_performanceFilterList;
};

}  // namespace kyv::ted::gui
