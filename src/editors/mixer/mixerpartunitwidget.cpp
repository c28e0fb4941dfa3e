#include "editors/mixer/mixerpartunitwidget.h"

#include "ui_mixerpartunitwidget.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "editor/editdataselector.h"
#include "editor/editorscopedguards.h"
#include "editor/partconversions.h"
#include "editor/partssyncbutton.h"
#include "editor/undobufferitem.h"
#include "editors/mixer/mixereditorwidget.h"
#include "editors/performance/tonenumtext.h"
#include "psdata/psdatacontainer.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/modaldialogrunner.h"
#include "ui/sharedstyle.h"
#include "ui/waitingnotifierwindow.h"

#include <QFont>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;

constexpr unsigned short MIXER_STRIP_PARTS = 16;

}  // namespace

const QList<unsigned int> MixerPartUnitWidget::dspOnOffLinkTargetIdList{
    PatchId::SgPartVolume.id,
    PatchId::SgPartPan.id,
    PatchId::SgPartRevSend.id,
};

MixerPartUnitWidget::MixerPartUnitWidget(int part, MixerEditorWidget *page)
    : EditorWidgetBase(page ? page->newUnitParent() : nullptr)
    , m_ui(std::make_unique<Ui::MixerPartUnitWidget>())
    , m_part(part)
    , m_page(page)
{
    m_ui->setupUi(this);
    // Area labels and names line up on the button's two lines only in a fixed pitch.
    QFont font = kyv::vyro::gui::fixedPitchFont();
    m_ui->toneSelect->setFont(font);
}

MixerPartUnitWidget::~MixerPartUnitWidget() = default;

void MixerPartUnitWidget::initialize()
{
    const Block block{static_cast<unsigned short>(m_part)};
    setupParts({
        {m_ui->partOnOff, PatchId::SgPartPartEnable, block, 0},
        {m_ui->dsp, PatchId::SgPartLineSelect, block, 0},
        {m_ui->volume, PatchId::SgPartVolume, block, 0},
        {m_ui->tone, PatchId::SgPartToneNum, block, 0},
        {m_ui->coarseTune, PatchId::SgPartCoarseTune, block, 0},
        {m_ui->bendRange, PatchId::SgPartBendRange, block, 0},
        {m_ui->pan, PatchId::SgPartPan, block, 0},
        {m_ui->reverbSend, PatchId::SgPartRevSend, block, 0},
        {m_ui->chorusSend, PatchId::SgPartChoSend, block, 0},
        // The dial shows cents; the raw fine tune is converted on the way in and out.
        {.part = m_ui->fineTune,
         .id = PatchId::SgPartFineTune,
         .block = block,
         .conversion = &fineTuneCents,
         .scale = &fineTuneCentsScale},
    });

    // Part 1's line follows the tone the keyboard plays in it.
    if (m_part == 0)
        m_ui->dsp->m_isPart1 = true;

    connect(m_ui->toneSelect, &QToolButton::clicked, this, &MixerPartUnitWidget::onToneSelectClicked);
    connect(m_ui->tone, &QComboBox::currentIndexChanged, this,
            [this](int index) { setToneNameTextFromToneComboBoxText(m_ui->tone->itemText(index)); });
    // The list still stores and sends the tone; the button stands in for it.
    m_ui->tone->hide();

    m_ui->partGroupBox->setTitle(QStringLiteral("Part %1").arg(m_part + 1));

    const QString group = QString::number(m_part);
    m_syncButton = new PartsSyncButton(synchronizer(), group, this);
    m_ui->syncButtonBase->layout()->addWidget(m_syncButton);
    connect(m_syncButton, &PartsSyncButton::allSyncStateChangeRequired, this,
            &MixerPartUnitWidget::allSyncStateChangeRequired);
    connect(m_syncButton, qOverload<QWidget *, bool>(&PartsSyncButton::stateChanged), this,
            &MixerPartUnitWidget::appendSynchronizerUndoBufferItem);
    if (synchronizer())
        synchronizer()->registerPartsList(parts(), group, true);
    m_syncButton->setOnOff(false);

    if (data::PsDataContainer *c = container()) {
        connect(c, &data::PsDataContainer::sent, this, &MixerPartUnitWidget::onSentPsData);
        // Every value of this strip's part.
        if (c->category() == PS::Patch)
            c->watchBlock({static_cast<unsigned short>(m_part)}, this,
                          [this](const data::PsDataContainer::Change &change) {
                              // Its own copy of the block, whatever the stores it makes.
                              onPartValueChanged(change.id, Block(change.block), change.index);
                          });
    }

    // The list is filled before initialize(): show the tone it already holds.
    setToneNameTextFromToneComboBoxText(m_ui->tone->currentText());
}

QList<EditorPartsMixin *> MixerPartUnitWidget::getMasterLineSelectLinkagePartsList() const
{
    return {m_ui->volume, m_ui->pan, m_ui->reverbSend};
}

EditorPartsMixin *MixerPartUnitWidget::getPartsByPsId(unsigned int psId) const
{
    const struct {
        PS::ParamId id;
        EditorPartsMixin *control;
    } shared[] = {
        {PatchId::SgPartToneNum, m_ui->tone},       {PatchId::SgPartFineTune, m_ui->fineTune},
        {PatchId::SgPartVolume, m_ui->volume},      {PatchId::SgPartPan, m_ui->pan},
        {PatchId::SgPartChoSend, m_ui->chorusSend}, {PatchId::SgPartRevSend, m_ui->reverbSend},
        {PatchId::SgPartLineSelect, m_ui->dsp},
    };
    for (const auto &entry : shared)
        if (entry.id.id == psId)
            return entry.control;
    return nullptr;
}

QList<EditorPartsMixin *> MixerPartUnitWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    // A linked edit may rewrite the same control of every strip: one step holds them all,
    // whatever the DSP and master states are now.
    QList<QList<EditorPartsMixin *>> strips;
    if (m_page)
        for (const MixerPartUnitWidget *unit : m_page->partUnits())
            strips.append(unit->getMasterLineSelectLinkagePartsList());
    return lineSelectUndoLinkage(part, m_ui->dsp, getMasterLineSelectLinkagePartsList(),
                                 m_page ? &strips : nullptr);
}

unsigned int MixerPartUnitWidget::currentToneNumber() const
{
    const data::PsDataContainer *c = container();
    if (!c)
        return 0;
    const QString key = c->getKey(getPsIdFromParts(m_ui->tone), getPsBlockFromParts(m_ui->tone),
                                  getPsIndexFromParts(m_ui->tone));
    return c->stringToPsValue(m_ui->tone->currentText(), key);
}

void MixerPartUnitWidget::setToneNameTextFromToneComboBoxText(QString text)
{
    const data::PsDataContainer *c = container();
    if (!c || !m_ui->tone->property("PSID").isValid())
        return;
    const QString key = c->getKey(getPsIdFromParts(m_ui->tone), getPsBlockFromParts(m_ui->tone),
                                  getPsIndexFromParts(m_ui->tone));
    const QPair<QString, QString> texts = toneNumToAreaAndNameText(c->stringToPsValue(text, key));
    m_ui->toneSelect->setText(texts.first + QLatin1Char('\n') + texts.second);
}

void MixerPartUnitWidget::onToneSelectClicked()
{
    // The dialog's parent lives for this call only and takes the dialog with it.
    QWidget holder;
    auto *dialog = new kyv::ped::gui::EditDataSelector(&holder);
    const kyv::vyro::data::ToneAreaSwitchInfo info;

    PS::Category timbre = PS::NoCategory;
    bool preset = true;
    unsigned int area = 0;
    info.toneNumToMemTypeAndArea(currentToneNumber(), &timbre, &preset, &area);
    kyv::ped::gui::EditDataSelector::Data record;
    record.memType = preset ? PS::Preset : PS::Store;
    record.category = timbre;
    record.area = int(area);

    // Only part 1 may play a tone that takes the whole engine.
    if (m_part != 0)
        dialog->setupForEtcPartToneSelection();
    dialog->setState(&record);

    const int result = kyv::vyro::gui::ModalDialogRunner::run(*dialog);
    if (result != 1)
        return;
    // The check and the choice ask the keyboard, and so do the other tabs that follow the
    // tone: the whole choice is one keyboard wait (see the performance's zones), and the
    // buttons that show the chosen tone read its name once between them.
    const kyv::vyro::gui::WaitingNotifierWindow keyboardWait;
    const kyv::ped::gui::EditDataSelector::NameReadOnce oneNameRead;
    if (!checkBulkSessionEnabled())
        return;
    const kyv::ped::gui::EditDataSelector::Data *chosen = dialog->m_data;
    if (!chosen)
        return;
    selectTone(static_cast<MemType>(chosen->memType), static_cast<Category>(chosen->category), chosen->area);
}

void MixerPartUnitWidget::selectTone(MemType memType, Category category, int area)
{
    if (area < 0)
        return;
    qsizetype presets = 0;
    if (const kyv::vyro::data::KeyboardInfo *model = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard)
        presets = model->getPresetDataList(kyv::vyro::data::DataCategory::fromPsId(category, 0)).size();
    const qint64 position = memType == PS::Preset ? qint64(area) : qint64(area) + presets;

    const kyv::vyro::data::ToneAreaSwitchInfo info(category);
    const unsigned int tone = info.listIndexToArea(static_cast<unsigned int>(position));
    // An area the model's table does not list has no tone: the part keeps its own
    // rather than losing it to an empty selection.
    if (tone >= unsigned(m_ui->tone->count()))
        return;
    m_ui->tone->setCurrentIndex(int(tone));
}

void MixerPartUnitWidget::setSyncButtonState(bool b)
{
    if (m_syncButton)
        m_syncButton->setOnOff(b);
}

void MixerPartUnitWidget::setPart1ToneAreaWithoutSend(int toneNumber)
{
    if (m_part != 0 || toneNumber < 0 || toneNumber >= m_ui->tone->count())
        return;
    SendSuppression quiet(container());
    AllSyncDisable noSync;
    UndoLock noUndo(this);
    m_ui->tone->setCurrentIndex(toneNumber);
}

void MixerPartUnitWidget::setPart1DspLineWithoutSend(bool on)
{
    if (m_part != 0)
        return;
    SendSuppression quiet(container());
    AllSyncDisable noSync;
    UndoLock noUndo(this);
    m_ui->dsp->setOnOff(on);
}

void MixerPartUnitWidget::setPart1234DataWithoutSend(uint part, uint psId, QString value)
{
    if (int(part) != m_part || !container())
        return;
    EditorPartsMixin *control = getPartsByPsId(psId);
    if (!control)
        return;
    AllSyncDisable noSync;
    container()->setData(value, psId, {static_cast<unsigned short>(m_part)}, 0, false);
    reloadSpecificWidget(control);
}

void MixerPartUnitWidget::reloadWidgetByPsId(uint psId)
{
    EditorPartsMixin *control = getPartsByPsId(psId);
    if (!control)
        return;
    ContainerLock lock(container());
    reloadWidget(control);
}

void MixerPartUnitWidget::onSentPsData(PS::Category category, uint psId, QVector<unsigned short> block, uint)
{
    if (category == PS::Patch && psId == PatchId::SgPartToneNum.id && m_part == 0 && !block.isEmpty() &&
        block.first() == 0)
        emit part1ToneSent();
}

bool MixerPartUnitWidget::isDspOn(unsigned short part) const
{
    return container()->getDataAsPsValue(PatchId::SgPartLineSelect.id, {part}, 0) != 0;
}

void MixerPartUnitWidget::onPartValueChanged(uint psId, const Block &block, uint index)
{
    data::PsDataContainer *c = container();
    if (!c)
        return;
    const unsigned short own = block.first();

    if (m_part <= 3)
        emit part1234Changed(uint(m_part), psId, c->getData(psId, block, index));

    const bool masterOn = c->getDataAsPsValue(PatchId::SgMasterLineSelect.id, {}, 0) != 0;
    if (psId == PatchId::SgPartLineSelect.id && block == QVector<unsigned short>{0})
        emit dspStateChangedForTone(masterOn && isDspOn(0));

    // An undo step puts every strip back itself; copying then would undo the undo.
    if (!masterOn || EditorPartsUndoBufferItem::isAssigning() || !isDspOn(own))
        return;

    if (psId == PatchId::SgPartLineSelect.id) {
        // Switched onto the line: take the shared values of the lowest other part on it.
        for (unsigned short other = 0; other < MIXER_STRIP_PARTS; ++other) {
            if (other == own || !isDspOn(other))
                continue;
            for (unsigned int id : dspOnOffLinkTargetIdList) {
                c->setData(c->getDataAsPsValue(id, {other}, 0), id, block, index, false);
                reloadWidgetByPsId(id);
            }
            return;
        }
        return;
    }

    if (!dspOnOffLinkTargetIdList.contains(psId))
        return;
    // Each copy re-enters this handler for the part written, which finds the others
    // already equal: the container reports no change for an equal value, so it ends.
    const unsigned int value = c->getDataAsPsValue(psId, block, index);
    for (unsigned short other = 0; other < MIXER_STRIP_PARTS; ++other) {
        if (other == own || !isDspOn(other))
            continue;
        c->setData(value, psId, {other}, 0, false);
        if (m_page && other < m_page->partUnits().size())
            m_page->partUnits().at(other)->reloadWidgetByPsId(psId);
    }
}

}  // namespace kyv::ted::gui

#include "moc_mixerpartunitwidget.cpp"
