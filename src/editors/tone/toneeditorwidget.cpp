#include "editors/tone/toneeditorwidget.h"

#include "ui_toneeditorwidget.h"

#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/tone/toneparameternamedelegate.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"
#include "ui/sharedstyle.h"
#include "ui/windowplacement.h"

#include <QFontDatabase>

#include <QScopedValueRollback>
#include <algorithm>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsItemStringTable;

namespace {

const QString toneSyncPartKey = QStringLiteral("ToneSyncPart");
constexpr uint toneSoloSynthTimbreType = 5;
constexpr int toneSyncPartCount = 16;

PsItemStringTable::Key toneStringTableKey(PS::ParamId id)
{
    return {id.category, id.id};
}

}  // namespace

ToneEditorWidget::ToneEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::ToneEditorWidget>())
    , m_dspEditor(new ToneDspEditorWidget(this))
{
    m_ui->setupUi(this);
    // A tone's timbre number is read by its timbre type's list, so a tone unpacked from
    // binary data takes its type first.
    data::PsAllParameterHandler::registerPreferentialParam(
        qMakePair(PS::Tone, uint(PsId::Tone::TimbreType.id)));
    // Timbre names line up in columns in a fixed-pitch font.
    QFont dataNameFont = kyv::vyro::gui::fixedPitchFont();
    m_ui->timbreNumber->setWidgetFont(dataNameFont);
    for (int part = 1; part <= toneSyncPartCount; ++part)
        m_ui->syncPartCombobox->addItem(QString::number(part));
    connect(m_ui->syncPartCombobox, &QComboBox::currentIndexChanged, this, &ToneEditorWidget::saveSyncPart);
}

ToneEditorWidget::~ToneEditorWidget() = default;

void ToneEditorWidget::initialize()
{
    setupParts({
        {m_ui->name, PsId::Tone::Name, {}, 0},
        {m_ui->timbreType, PsId::Tone::TimbreType, {}, 0},
        {m_ui->timbreNumber, PsId::Tone::TimbreNum, {}, 0},
        {m_ui->level, PsId::Tone::Level, {}, 0},
        {m_ui->sysFxOverride, PsId::Tone::SysFxSendOverride, {}, 0},
        {m_ui->chorusSend, PsId::Tone::SysFxSendChoSend, {}, 0},
        {m_ui->reverbSend, PsId::Tone::SysFxSendRevSend, {}, 0},
        {m_ui->lineSelect, PsId::Tone::LineSelect, {}, 0},
        {m_ui->modSwType, PsId::Tone::ModulationSwType, {}, 0},
        {m_ui->modSwDepth, PsId::Tone::ModulationSwDepth, {}, 0},
    });

    // Shown while the stored type has no row of the list.
    m_ui->timbreType->setPlaceholderText(QStringLiteral("Unknown"));
    // The list's "Open Editor" names the category of the timbre type shown.
    connect(m_ui->timbreNumber, &PsLookupComboBox::psFileSpecified, this,
            &EditorWidgetBase::otherEditorRequired);

    // The text of the chosen item, not the edit text: the box is not typed into, and a
    // text signal would also fire for every keystroke of an editable one.
    connect(m_ui->timbreType, &QComboBox::currentIndexChanged, this,
            [this](int index) { reloadTimbreNumberWidget(m_ui->timbreType->itemText(index)); });
    reloadTimbreNumberWidget(m_ui->timbreType->currentText());

    m_ui->syncPartCombobox->setCurrentIndex(loadSyncPart());

    // Part 1's tone lamp stays lit while part 1 plays a solo-synth tone.
    m_ui->lineSelect->m_part1TimbreCheck = true;

    m_dspEditor->setPsDataWithoutReload(container());
    m_dspEditor->reloadListItems();
    initializeSubUnitWindow(m_dspEditor);
    // Its window is named as the button that opens it.
    m_dspEditor->setWindowTitle(m_ui->dspEditorPushButton->text());

    addCopyPasteMenuItem(this, QStringLiteral("All Tone"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->basicGroupBox, QStringLiteral("Basic"),
                         QStringLiteral("TONE_(?!MODULATION_SW_)(?!DSP_)"));
    addCopyPasteMenuItem(m_ui->modSwGroupBox, QStringLiteral("Modulation Sw"),
                         QStringLiteral("TONE_MODULATION_SW_"));

    // Every value of a tone set is passed on; the line select answers the performance's.
    if (data::PsDataContainer *c = container(); c && c->category() == PS::Tone)
        c->watchAll(this, [this](const data::PsDataContainer::Change &change) {
            onPsDataChanged(change.id, change.block, change.index);
        });

    // The parts were bound after the host's first reload: show the tone's values now,
    // without the keyboard traffic of this page's own reload.
    EditorWidgetBase::reload();
}

void ToneEditorWidget::reload()
{
    EditorWidgetBase::reload();
    data::PsDataContainer *data = container();
    if (!data)
        return;
    // Without a chosen sync part (a stored choice outside the list) nothing is pointed.
    const int syncPart = m_ui->syncPartCombobox->currentIndex();
    if (m_syncPartEnabled && data->lockCount() <= 0 && syncPart >= 0) {
        if (comm::KeyboardCommunicatorTed *keyComm = comm::KeyboardCommunicatorTed::instance())
            keyComm->sendParameter(PS::Patch, static_cast<unsigned short>(PsId::Patch::SgPartToneNum.id),
                                   static_cast<unsigned int>(data->number()), 0, 0,
                                   {static_cast<unsigned short>(syncPart)}, PS::User);
    }
    // Ignored by a locked container.
    data->setData(QStringLiteral("1"), PsId::Tone::Changed.id, {}, 0, false);
}

void ToneEditorWidget::setupForPublish()
{
    for (QWidget *w :
         {static_cast<QWidget *>(m_ui->timbreType), static_cast<QWidget *>(m_ui->timbreTypeLabel),
          static_cast<QWidget *>(m_ui->timbreNumber), static_cast<QWidget *>(m_ui->timbreNumberLabel),
          static_cast<QWidget *>(m_ui->sysFxOverride), static_cast<QWidget *>(m_ui->sysFxOverrideLabel),
          static_cast<QWidget *>(m_ui->modSwGroupBox), static_cast<QWidget *>(m_ui->dspGroupBox),
          static_cast<QWidget *>(m_ui->etcGroupBox)})
        w->hide();
    if (container() &&
        container()->getDataAsPsValue(PsId::Tone::TimbreType.id, {}, 0) == toneSoloSynthTimbreType)
        m_ui->lineSelect->hide();
    EditorWidgetBase::setupForPublish();
}

void ToneEditorWidget::reloadListItems_Substance()
{
    PsItemStringTable &table = PsItemStringTable::s_instance;
    QStringList timbreNames;
    QList<unsigned int> timbreTypes;
    for (const TimbreInfo &timbre : s_timbreInfoList) {
        timbreNames.append(timbre.name);
        timbreTypes.append(timbre.timbreType);
    }
    table.assign(toneStringTableKey(PsId::Tone::TimbreType), timbreNames, timbreTypes);
    table.assign(toneStringTableKey(PsId::Tone::LineSelect),
                 {QStringLiteral("System Chorus"), QStringLiteral("DSP")}, {0, 1});
    table.assign(toneStringTableKey(PsId::Tone::ModulationSwType),
                 {QStringLiteral("Modulation"), QStringLiteral("DSP")}, {0, 1});
    auto *delegate = new ToneParameterNameDelegate;
    delegate->initialize();
    table.assignDelegate(toneStringTableKey(PsId::Tone::TimbreNum), delegate);
    reloadTimbreNumberWidget(m_ui->timbreType->currentText());
}

void ToneEditorWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    EditorWidgetBase::setPsDataValueFromParts(part, value);
    // The number follows the new type within the type's own store, so that the step
    // recorded for it holds the converted number.
    if (part == m_ui->timbreType)
        reloadTimbreNumberWidget(value);
}

QList<EditorPartsMixin *> ToneEditorWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    // A type and the number converted with it are one step: undo and redo put back both,
    // the type first, so the number is read by its own type's list.
    if (part && part->asWidget() == m_ui->timbreType)
        return {m_ui->timbreType, m_ui->timbreNumber};
    return EditorWidgetBase::getLinkagePartsListForUndo(part);
}

void ToneEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part && part->asWidget() == m_ui->timbreType && container()) {
        const QString type = getPsData(part);
        const bool known = std::any_of(s_timbreInfoList.begin(), s_timbreInfoList.end(),
                                       [&type](const TimbreInfo &timbre) { return timbre.name == type; });
        if (!known) {
            // A type without a row of its own keeps its raw number as text, which the box
            // would take for a list position: it shows no type, and the number box then
            // offers no editor.
            ContainerLock lock(container());
            m_ui->timbreType->setCurrentIndex(-1);
            reloadTimbreNumberWidget(QString());
            return;
        }
    }
    EditorWidgetBase::reloadWidget(part);
}

QWidget *ToneEditorWidget::commonBase() const
{
    return m_ui->commonBase;
}

EditorPartsLineEdit *ToneEditorWidget::nameLineEdit() const
{
    return m_ui->name;
}

void ToneEditorWidget::hideUiForSynth()
{
    m_ui->chorusSendBase->hide();
    m_ui->lineSelect->hide();
}

void ToneEditorWidget::hideLineSelector()
{
    m_ui->lineSelect->hide();
}

void ToneEditorWidget::setDspListResourcePath(const QString &path)
{
    m_dspEditor->m_dspListResourcePath = path;
}

void ToneEditorWidget::setFromPatch(uint part, uint patchPsId, QString value)
{
    if (part != 0 || !container())
        return;
    PS::ParamId toneId{};
    EditorPartsMixin *target = nullptr;
    if (patchPsId == PsId::Patch::SgPartChoSend.id) {
        toneId = PsId::Tone::SysFxSendChoSend;
        target = m_ui->chorusSend;
    } else if (patchPsId == PsId::Patch::SgPartRevSend.id) {
        toneId = PsId::Tone::SysFxSendRevSend;
        target = m_ui->reverbSend;
    } else {
        return;
    }
    container()->setData(value, toneId.id, {}, 0, false);
    // Shown under the container's lock: the dial's own request would store the value
    // again, and send it back to the keyboard.
    reloadSpecificWidget(target);
}

void ToneEditorWidget::setDspOnOffFromPatch(bool on)
{
    if (m_lineSelectBusy || !container())
        return;
    const QScopedValueRollback busy(m_lineSelectBusy, true);
    const QScopedValueRollback fromPatch(m_lineSelectFromPatch, true);
    const QString key = container()->getKey(PsId::Tone::LineSelect.id, {}, 0);
    container()->setData(on ? 1u : 0u, key);
    reloadSpecificWidget(key);
}

void ToneEditorWidget::makeDspWindowWhenOpened()
{
    placeSubUnitWindowsInPage();
}

void ToneEditorWidget::on_dspEditorPushButton_clicked()
{
    if (!m_dspEditor->isWindow())
        m_dspEditor->setWindowFlags(Qt::Window);
    // Opened over the page's window, not at the screen's corner; while open it stays where
    // the user puts it.
    if (!m_dspEditor->isVisible()) {
        // Its size is known before it is placed: as show() would make it, or as the user left it.
        if (!m_dspEditor->testAttribute(Qt::WA_Resized))
            m_dspEditor->adjustSize();
        vyro::gui::showOverWindow(m_dspEditor, this);
    }
    m_dspEditor->show();
    m_dspEditor->raise();
}

void ToneEditorWidget::reloadTimbreNumberWidget(QString timbreTypeText)
{
    PsItemStringTable &table = PsItemStringTable::s_instance;
    const PsItemStringTable::Key key = toneStringTableKey(PsId::Tone::TimbreNum);
    PsLookupComboBox *number = m_ui->timbreNumber;
    data::PsDataContainer *data = container();
    const bool bound = data && parts().contains(number);
    // An entry's position in the list is the number it stands for.
    const int shownNumber = number->currentIndex();
    const bool storedShown = bound && shownNumber >= 0 && number->itemText(shownNumber) == getPsData(number);

    table.setDelegateMode(key, data, {}, 0);
    {
        // A new list is no edit of the number.
        ContainerLock lock(data);
        number->assignItemList(table.getList(key));
    }
    if (storedShown && data->lockCount() <= 0) {
        // The keyboard keeps the tone's number when its timbre type changes: the stored
        // text follows to the new timbre's entry for that number, and is not sent.
        const QString text =
            data->psValueToString(PS::Tone, PsId::Tone::TimbreNum.id, uint(shownNumber), {}, 0);
        data->setData(text, PsId::Tone::TimbreNum.id, {}, 0, false);
    }
    if (bound) {
        ContainerLock lock(data);
        try {
            number->setValueFromString(getPsData(number));
        } catch (const QString &) {
            // A number past the list's end has no entry to show.
        }
    }
    // A type without a row names no editor.
    m_ui->timbreNumber->m_category = PS::NoCategory;
    for (const TimbreInfo &timbre : s_timbreInfoList) {
        if (timbre.name == timbreTypeText) {
            m_ui->timbreNumber->m_category = timbre.category;
            break;
        }
    }
}

void ToneEditorWidget::saveSyncPart(int index)
{
    data::Settings *settings = data::Settings::s_current;
    if (!settings)
        return;
    (*settings)[toneSyncPartKey] = index;
    settings->save();
}

int ToneEditorWidget::loadSyncPart()
{
    data::Settings *settings = data::Settings::s_current;
    return settings ? (*settings)[toneSyncPartKey].toInt() : 0;
}

void ToneEditorWidget::onPsDataChanged(uint id, const QVector<unsigned short> &block, uint index)
{
    if (!container())
        return;
    if (id != PsId::Tone::LineSelect.id) {
        emit parameterChanged(id, container()->getData(id, block, index));
        return;
    }
    if (m_lineSelectFromPatch)
        return;
    const QScopedValueRollback busy(m_lineSelectBusy, true);
    emit dspLineSelectChanged(container()->getDataAsPsValue(id, block, index) != 0);
}

// Every host gives the page the compiled-in DSP algorithm list.
ZQ_REGISTER_EDITOR_PAGE_WITH(ToneEditorWidget, [](ToneEditorWidget &page) {
    page.setDspListResourcePath(QStringLiteral(":/dsp/dsp.lst"));
})

}  // namespace kyv::ted::gui

#include "moc_toneeditorwidget.cpp"
