#include "paramedit/patchpartunitwidgetforpublish.h"

#include "ui_patchpartunitwidget.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "editor/editdataselector.h"
#include "editor/editorscopedguards.h"
#include "editors/performance/tonenumtext.h"
#include "paramedit/patcheditorwidgetforpublish.h"
#include "psdata/psdatacontainer.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/modaldialogrunner.h"
#include "ui/sharedstyle.h"
#include "ui/waitingnotifierwindow.h"

#include <QFont>
#include <QFontMetrics>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;

// The selector's answer when it was accepted.
constexpr int PART_UNIT_SELECTOR_ACCEPTED = 1;
// Wide enough for twelve characters of the fixed-pitch font and the button's frame.
constexpr int PART_UNIT_TONE_BUTTON_CHARS = 12;
constexpr int PART_UNIT_TONE_BUTTON_FRAME = 10;

}  // namespace

PatchPartUnitWidgetForPublish::PatchPartUnitWidgetForPublish(int part, PatchEditorWidget *page)
    : PatchPartUnitWidget(part, page)
{ }

QPair<QString, QString> PatchPartUnitWidgetForPublish::toneNumToAreaAndNameText(unsigned int toneNumber)
{
    return kyv::ted::gui::toneNumToAreaAndNameText(toneNumber);
}

void PatchPartUnitWidgetForPublish::initialize()
{
    QToolButton *button = ui()->toneSelect;
    QFont font = kyv::vyro::gui::fixedPitchFont();
    button->setFont(font);
    button->setFixedWidth(QFontMetrics(font).horizontalAdvance(QLatin1Char('M')) *
                              PART_UNIT_TONE_BUTTON_CHARS +
                          PART_UNIT_TONE_BUTTON_FRAME);

    PatchPartUnitWidget::initialize();

    // On any other page the zone keeps its plain tone list.
    if (!qobject_cast<PatchEditorWidgetForPublish *>(page()))
        return;

    EditorPartsComboBox *tone = ui()->tone;
    tone->hide();
    button->show();
    connect(button, &QToolButton::clicked, this, &PatchPartUnitWidgetForPublish::onToneSelectClick);
    connect(tone, &QComboBox::currentIndexChanged, this,
            [this, tone](int index) { onToneComboBoxIndexChanged(tone->itemText(index)); });
    if (kyv::ted::data::PsDataContainer *c = container()) {
        connect(c, &kyv::ted::data::PsDataContainer::sent, this,
                &PatchPartUnitWidgetForPublish::onSentPsData);
        // Every value of this zone's part, for zones 1 to 4, whose values the mixer shows.
        if (part() <= 3 && c->category() == PS::Patch)
            c->watchBlock({static_cast<unsigned short>(part())}, this,
                          [this](const kyv::ted::data::PsDataContainer::Change &change) {
                              // A tone stored (chosen, set from another tab, read) is known.
                              if (change.id == kyv::PsId::Patch::SgPartToneNum.id && m_toneUnread)
                                  setToneUnread(false);
                              onPartValueChanged(change.id, change.block, change.index);
                          });
    }
    // The list already shows a tone; a reload to the same tone would not name it.
    onToneComboBoxIndexChanged(tone->currentText());
}

unsigned int PatchPartUnitWidgetForPublish::currentToneNumber() const
{
    EditorPartsComboBox *tone = ui()->tone;
    if (!container())
        return 0;
    return container()->stringToPsValue(tone->currentText(), getPsKeyFromParts(tone));
}

void PatchPartUnitWidgetForPublish::setToneUnread(bool unread)
{
    m_toneUnread = unread;
    onToneComboBoxIndexChanged(ui()->tone->currentText());
}

void PatchPartUnitWidgetForPublish::onToneComboBoxIndexChanged(QString text)
{
    EditorPartsComboBox *tone = ui()->tone;
    if (!container())
        return;
    if (m_toneUnread) {
        ui()->toneSelect->setText(QStringLiteral("---\nNot Read"));
        return;
    }
    const unsigned int toneNumber = container()->stringToPsValue(text, getPsKeyFromParts(tone));
    const QPair<QString, QString> labels = toneNumToAreaAndNameText(toneNumber);
    ui()->toneSelect->setText(labels.first + QLatin1Char('\n') + labels.second);
}

void PatchPartUnitWidgetForPublish::onToneSelectClick()
{
    using kyv::ped::gui::EditDataSelector;
    if (!container())
        return;
    // The dialog lives only for this click.
    QWidget holder;
    auto *selector = new EditDataSelector(&holder);

    PS::Category timbre = PS::NoCategory;
    bool preset = false;
    unsigned int area = 0;
    kyv::vyro::data::ToneAreaSwitchInfo().toneNumToMemTypeAndArea(currentToneNumber(), &timbre, &preset,
                                                                  &area);
    EditDataSelector::Data state;
    state.memType = preset ? PS::Preset : PS::Store;
    state.category = timbre;
    state.area = int(area);

    // Solo-synth, layer and drawbar tones play in zone 1 only.
    if (part() != 0)
        selector->setupForEtcPartToneSelection();
    selector->setState(&state);

    const int result = kyv::vyro::gui::ModalDialogRunner::run(*selector);
    if (result != PART_UNIT_SELECTOR_ACCEPTED)
        return;
    // The check and the choice ask the keyboard, and so do the other tabs that follow the
    // tone: the whole choice waits as one keyboard wait, so the windows answer the window
    // system meanwhile and what the user clicks or types during it is refused instead of
    // carried out afterwards. The window has no parent: the choice may rebuild pages. The
    // buttons that show the chosen tone read its name once between them.
    const kyv::vyro::gui::WaitingNotifierWindow keyboardWait;
    const EditDataSelector::NameReadOnce oneNameRead;
    if (checkBulkSessionEnabled()) {
        const EditDataSelector::Data chosen = *selector->m_data;
        onSelectTone(chosen.memType == PS::Preset, PS::Category(chosen.category), chosen.area, chosen.name);
    }
}

void PatchPartUnitWidgetForPublish::onSelectTone(bool preset, PS::Category category, int row, QString)
{
    if (row < 0)
        return;
    unsigned int position = unsigned(row);
    if (!preset) {
        const kyv::vyro::data::DataCategory *dataCategory =
            kyv::vyro::data::DataCategory::fromPsId(category, 0);
        position +=
            unsigned(kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->getPresetDataList(dataCategory).size());
    }
    const unsigned int toneNumber = kyv::vyro::data::ToneAreaSwitchInfo(category).listIndexToArea(position);
    EditorPartsComboBox *tone = ui()->tone;
    // An area the model's table does not list has no tone number; choosing it would
    // empty the list and store the default tone in its place.
    if (toneNumber >= unsigned(tone->count()))
        return;
    tone->setCurrentIndex(int(toneNumber));
}

void PatchPartUnitWidgetForPublish::setPart1ToneAreaWithoutSend(int toneNumber)
{
    if (part() != 0)
        return;
    EditorPartsComboBox *tone = ui()->tone;
    // Outside the list the box would empty itself and store the default tone.
    if (toneNumber < 0 || toneNumber >= tone->count())
        return;
    SendSuppression quiet(container());
    AllSyncDisable noSync;
    UndoLock noUndo(this);
    tone->setCurrentIndex(toneNumber);
}

void PatchPartUnitWidgetForPublish::onSentPsData(PS::Category category, uint id,
                                                 QVector<unsigned short> block, uint)
{
    if (category == PS::Patch && id == kyv::PsId::Patch::SgPartToneNum.id && part() == 0 &&
        !block.isEmpty() && block.first() == 0)
        emit part1ToneSent();
}

void PatchPartUnitWidgetForPublish::onPartValueChanged(uint id, const QVector<unsigned short> &block,
                                                       uint index)
{
    if (!container())
        return;
    emit part1234Changed(uint(part()), id, container()->getData(id, block, index));
}

}  // namespace kyv::ted::gui

#include "moc_patchpartunitwidgetforpublish.cpp"
