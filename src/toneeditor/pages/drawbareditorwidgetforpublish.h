#pragma once

#include "paramedit/timbreeditorwidgetforpublishmixin.h"
#include "toneeditor/pages/drawbareditorwidget.h"

#include <QPointer>

#include <array>

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

// The drawbar page for a host that embeds timbre pages beside a tone page: it shows the
// tone page's common controls and rotary-switch controls, and plays each edit to the
// keyboard as a control change on channel 1 instead of sending it as a parameter
// message. Its container sends nothing of its own from initialize() until the page is
// gone; a reload plays nothing, an undo or redo plays what it writes.
class DrawbarEditorWidgetForPublish : public DrawbarEditorWidget, public TimbreEditorWidgetForPublishMixin
{
    Q_OBJECT

public:
    // The controller value of each bar position 0..8.
    static constexpr std::array<unsigned char, 9> barTable{0, 15, 29, 43, 57, 72, 86, 100, 114};

    explicit DrawbarEditorWidgetForPublish(QWidget *parent = nullptr);
    ~DrawbarEditorWidgetForPublish() override;

    void initialize() override;
    // "Default" is an edit: the default is stored, shown and played.
    void partsToDefault(EditorPartsMixin *part) override;
    // One control change per bound part, in binding order.
    void sendAllDataToUserForPublish() override;
    bool isUniqueSendAllDataToUserForPublish() const override { return true; }
    void assignToneEditorWidget(ToneEditorWidget *tonePage) override;

    // Plays `value` of `part` as its control change (nothing while the container is
    // locked, unless an undo step is writing). A raw value past the bar table plays the
    // last position; controller values stay within 0..127.
    void sendCcByParts(EditorPartsMixin *part, QString value);

private slots:
    void sendCcByParts(QString value);

private:
    // The bar sliders in controller order: position i plays controller 78 - i.
    QList<QWidget *> bars() const;
    // Controller and value of a part for the raw value `raw`; false for a part that
    // plays nothing.
    bool controlChangeOf(QWidget *part, unsigned int raw, unsigned char &controller,
                         unsigned char &value) const;

    QPointer<kyv::ted::data::PsDataContainer> m_quietContainer;
};

}  // namespace kyv::ted::gui
