#include "toneeditor/pages/drawbareditorwidgetforpublish.h"

#include "ui_drawbareditorwidget.h"

#include "comm/keyboardcommunicatorted.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartsmixin.h"
#include "editor/editorpartsslidermixin.h"
#include "editor/undobufferitem.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "psdata/psdatacontainer.h"

#include <QVBoxLayout>

#include <algorithm>

namespace kyv::ted::gui {

namespace {

constexpr unsigned char DRAWBAR_CC_STATUS = 0xB0;  // control change, channel 1
constexpr unsigned char DRAWBAR_CC_FIRST_BAR = 78;
constexpr unsigned int DRAWBAR_CC_MAX = 127;

// Every part of the page hands its request to `receiver` after the page has stored it.
void drawbarConnectRequest(QWidget *part, QObject *receiver)
{
    QObject::connect(part, SIGNAL(psDataChangeRequired(QString)), receiver, SLOT(sendCcByParts(QString)));
}

}  // namespace

DrawbarEditorWidgetForPublish::DrawbarEditorWidgetForPublish(QWidget *parent)
    : DrawbarEditorWidget(parent)
{ }

DrawbarEditorWidgetForPublish::~DrawbarEditorWidgetForPublish()
{
    // The container sends its values again once this page no longer plays them.
    if (m_quietContainer)
        m_quietContainer->enableSend();
}

QList<QWidget *> DrawbarEditorWidgetForPublish::bars() const
{
    return {ui()->bar1, ui()->bar113, ui()->bar135, ui()->bar2, ui()->bar223,
            ui()->bar4, ui()->bar8,   ui()->bar513, ui()->bar16};
}

void DrawbarEditorWidgetForPublish::initialize()
{
    DrawbarEditorWidget::initialize();
    if (container() && !m_quietContainer) {
        m_quietContainer = container();
        m_quietContainer->disableSend();
    }
    // After the base's own connection, so an edit is stored before it is played.
    for (const BoundPart &bound : boundParts())
        drawbarConnectRequest(bound.row.part->asWidget(), this);
}

void DrawbarEditorWidgetForPublish::partsToDefault(EditorPartsMixin *part)
{
    DrawbarEditorWidget::partsToDefault(part);
    // The part shows the default under the container's lock, where its request plays
    // nothing; the keyboard hears the default here, once.
    if (part)
        sendCcByParts(part, part->getWidgetValueAsString());
}

bool DrawbarEditorWidgetForPublish::controlChangeOf(QWidget *part, unsigned int raw,
                                                    unsigned char &controller, unsigned char &value) const
{
    const qsizetype bar = bars().indexOf(part);
    if (bar >= 0) {
        controller = static_cast<unsigned char>(DRAWBAR_CC_FIRST_BAR - bar);
        // A value from a file or an undo may lie past the last position.
        value = barTable[std::min<std::size_t>(raw, barTable.size() - 1)];
        return true;
    }
    const auto onOff = [raw] { return static_cast<unsigned char>(raw != 0 ? DRAWBAR_CC_MAX : 0); };
    const auto level = [raw] { return static_cast<unsigned char>(std::min(raw, DRAWBAR_CC_MAX)); };
    const struct {
        QWidget *part;
        unsigned char controller;
        bool isSwitch;
    } others[] = {
        {ui()->type, 79, true},          {ui()->percussion2nd, 84, true},
        {ui()->percussion3rd, 85, true}, {ui()->percussionDecayTime, 86, false},
        {ui()->keyOnClick, 87, true},    {ui()->keyOffClick, 88, true},
        {ui()->vibratoRate, 89, false},  {ui()->vibratoDepth, 90, false},
    };
    for (const auto &other : others)
        if (other.part == part) {
            controller = other.controller;
            value = other.isSwitch ? onOff() : level();
            return true;
        }
    return false;
}

void DrawbarEditorWidgetForPublish::sendCcByParts(QString value)
{
    sendCcByParts(dynamic_cast<EditorPartsMixin *>(sender()), value);
}

void DrawbarEditorWidgetForPublish::sendCcByParts(EditorPartsMixin *part, QString value)
{
    kyv::ted::data::PsDataContainer *data = container();
    if (!part || !data)
        return;
    // What a reload shows again is no edit; what an undo or redo writes is.
    if (data->lockCount() > 0 && !EditorPartsUndoBufferItem::isAssigning())
        return;
    // The release of a drag asks for the value again only to record the drag as one step.
    if (const auto *slider = dynamic_cast<const EditorPartsSliderMixin *>(part);
        slider && slider->isRequestingStep())
        return;
    QWidget *widget = part->asWidget();
    const unsigned int raw = data->stringToPsValue(value, getPsKeyFromParts(widget));
    unsigned char controller = 0;
    unsigned char ccValue = 0;
    if (!controlChangeOf(widget, raw, controller, ccValue))
        return;
    if (comm::KeyboardCommunicatorTed *keyComm = kyv::ted::data::PsDataContainer::keyComm()) {
        QByteArray message;
        message.append(char(DRAWBAR_CC_STATUS));
        message.append(char(controller));
        message.append(char(ccValue));
        keyComm->sendMidiMessage(message);
    }
}

void DrawbarEditorWidgetForPublish::sendAllDataToUserForPublish()
{
    for (const BoundPart &bound : boundParts())
        sendCcByParts(bound.row.part, bound.row.part->getWidgetValueAsString());
}

void DrawbarEditorWidgetForPublish::assignToneEditorWidget(ToneEditorWidget *tonePage)
{
    if (!tonePage)
        return;
    QWidget *toneBox = ui()->toneBase;
    delete toneBox->layout();
    auto *toneColumn = new QVBoxLayout(toneBox);
    toneColumn->setContentsMargins(0, 0, 0, 0);
    toneColumn->addWidget(tonePage->commonBase());

    QWidget *rotaryBox = ui()->rotSwBase;
    delete rotaryBox->layout();
    auto *rotaryColumn = new QVBoxLayout(rotaryBox);
    rotaryBox->resize(rotaryBox->minimumWidth(), rotaryBox->height());
    rotaryColumn->setContentsMargins(0, 0, 0, 0);
    if (ToneDspEditorWidget *dsp = tonePage->dspEditor())
        if (auto *rotary = dsp->findChild<QWidget *>(QStringLiteral("rotaryGroupBox")))
            rotaryColumn->addWidget(rotary);
}

ZQ_REGISTER_EDITOR_PAGE(DrawbarEditorWidgetForPublish)

}  // namespace kyv::ted::gui

#include "moc_drawbareditorwidgetforpublish.cpp"
