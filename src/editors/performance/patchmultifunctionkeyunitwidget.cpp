#include "editors/performance/patchmultifunctionkeyunitwidget.h"

#include "ui_patchmultifunctionkeyunitwidget.h"

#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorscopedguards.h"
#include "editor/errorlogform.h"
#include "editors/performance/patchmultifunctionkeytargets.h"
#include "psdata/midinotename.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/waitingnotifierwindow.h"

#include <optional>
#include <utility>

namespace kyv::ted::gui {

namespace {

namespace MfUnitPS = kyv::vyro::sysex::PS;
using MfUnitTargets = PatchMultiFunctionKeyTargets;

// The keys that can stop a phrase, and the phrase each stops.
constexpr int MF_UNIT_PHRASE1_STOP_KEY = 11;
constexpr int MF_UNIT_PHRASE2_STOP_KEY = 23;

kyv::ted::data::PsItemStringTable::Key mfUnitTableKey(uint id)
{
    return {MfUnitPS::Patch, id};
}

// The three index labels of each target, in target order.
QStringList mfUnitIndexLabels(int target, bool extended)
{
    const QString none = QStringLiteral("---");
    const QString part = QStringLiteral("Part");
    const QString value = QStringLiteral("Value");
    QStringList labels;
    switch (target) {
    case MfUnitTargets::Phrase1:
    case MfUnitTargets::Phrase2:
        labels = {QStringLiteral("PlayPart"), QStringLiteral("Phrase"), QStringLiteral("KeyShift")};
        break;
    case MfUnitTargets::Tempo:
        labels = {value};
        break;
    case MfUnitTargets::Tone:
        labels = {QStringLiteral("Zone"), QStringLiteral("Tone")};
        break;
    case MfUnitTargets::StepSeq:
        // The pattern (index 3) is shown in the second row.
        labels = {QStringLiteral("StepSeq"), extended ? QStringLiteral("Pattern") : none};
        break;
    case MfUnitTargets::Chain:
        labels = {QStringLiteral("Chain")};
        break;
    case MfUnitTargets::Dsp:
        labels = {QStringLiteral("DSP")};
        break;
    case MfUnitTargets::DspLine:
        labels = {part};
        break;
    case MfUnitTargets::Note:
        labels = {part, QStringLiteral("Key"), QStringLiteral("Velocity")};
        break;
    case MfUnitTargets::CtrlChng:
        labels = {part, QStringLiteral("Control"), value};
        break;
    case MfUnitTargets::ProgChng:
        labels = {part, QStringLiteral("BankMSB"), value};
        break;
    case MfUnitTargets::ChPress:
    case MfUnitTargets::PitchBend:
        labels = {part, value};
        break;
    case MfUnitTargets::PolyPress:
        labels = {part, QStringLiteral("Key"), value};
        break;
    default:
        break;
    }
    while (labels.size() < 3)
        labels << none;
    return labels;
}

}  // namespace

PatchMultiFunctionKeyUnitWidget::PatchMultiFunctionKeyUnitWidget(int number, QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchMultiFunctionKeyUnitWidget>())
    , m_number(number)
{
    m_ui->setupUi(this);
}

PatchMultiFunctionKeyUnitWidget::~PatchMultiFunctionKeyUnitWidget() = default;

void PatchMultiFunctionKeyUnitWidget::initialize()
{
    // Binding gives each box its list: the target box without the phrases this key
    // cannot start (keys 0-10 start phrase 1, keys 12-22 phrase 2, the others none).
    setupParts({
        {m_ui->target, PsId::Patch::EtcMultifunckeyKeysettingTarget, block(), 0},
        {m_ui->index1, PsId::Patch::EtcMultifunckeyKeysettingIndex1, block(), 0},
        {m_ui->index2, PsId::Patch::EtcMultifunckeyKeysettingIndex2, block(), 0},
        {m_ui->index3, PsId::Patch::EtcMultifunckeyKeysettingIndex3, block(), 0},
    });
    if (container())
        container()->watch(
            {PsId::Patch::EtcMultifunckeyKeysettingTarget, PsId::Patch::EtcMultifunckeyKeysettingIndex1},
            block(), this, [this](const kyv::ted::data::PsDataContainer::Change &change) {
                onKeySettingChanged(change.id);
            });
    onKeySettingChanged(PsId::Patch::EtcMultifunckeyKeysettingTarget.id);

    // Key 0 is note 72 ("C  5").
    const QStringList notes = kyv::ted::data::MidiNoteName::get();
    const qsizetype note = notes.indexOf(QStringLiteral("C  5")) + m_number;
    m_ui->groupBox->setTitle(note >= 0 && note < notes.size() ? notes.at(note) : QString());

    updateByKeyboardInfo();
}

void PatchMultiFunctionKeyUnitWidget::reload()
{
    // Before initialize() nothing is bound yet.
    if (parts().isEmpty() || isReloadLocked()) {
        EditorWidgetBase::reload();
        return;
    }
    {
        ContainerLock lock(container());
        reloadWidget(m_ui->target);
    }
    onTargetChanged(false);
    EditorWidgetBase::reload();
}

void PatchMultiFunctionKeyUnitWidget::updateByKeyboardInfo()
{
    m_extended = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->multiFunctionKeyExtended();
    if (!parts().isEmpty())
        onTargetChanged(false);
}

unsigned int PatchMultiFunctionKeyUnitWidget::currentTarget() const
{
    return container() ? container()->getDataAsPsValue(keyOf(PsId::Patch::EtcMultifunckeyKeysettingTarget)) : 0;
}

int PatchMultiFunctionKeyUnitWidget::getTargetIndex() const
{
    if (!container())
        return 0;
    const QString text = container()->getData(keyOf(PsId::Patch::EtcMultifunckeyKeysettingTarget));
    const qsizetype position =
        kyv::ted::data::PsItemStringTable::s_instance.getList(mfUnitTableKey(PsId::Patch::EtcMultifunckeyKeysettingTarget))
            .indexOf(text);
    return position < 0 ? 0 : int(position);
}

QString PatchMultiFunctionKeyUnitWidget::keyOf(uint id) const
{
    return container() ? container()->getKey(id, block(), 0) : kyv::ted::data::PsDataContainer::getKey(category(), id, block(), 0);
}

bool PatchMultiFunctionKeyUnitWidget::isIndexBox(QWidget *part) const
{
    return part == m_ui->index1 || part == m_ui->index2 || part == m_ui->index3;
}

bool PatchMultiFunctionKeyUnitWidget::isSplitTarget(int target) const
{
    return target == MfUnitTargets::Tone || target == MfUnitTargets::PitchBend;
}

QStringList PatchMultiFunctionKeyUnitWidget::targetList() const
{
    QStringList list =
        kyv::ted::data::PsItemStringTable::s_instance.getList(mfUnitTableKey(PsId::Patch::EtcMultifunckeyKeysettingTarget));
    const auto removeAt = [&list](qsizetype position) {
        if (position < list.size())
            list.removeAt(position);
    };
    if (m_number <= 10) {
        removeAt(MfUnitTargets::Phrase2);
    } else if (m_number >= 12 && m_number <= 22) {
        removeAt(MfUnitTargets::Phrase1);
    } else {
        removeAt(MfUnitTargets::Phrase1);
        removeAt(MfUnitTargets::Phrase1);
    }
    return list;
}

QStringList PatchMultiFunctionKeyUnitWidget::indexList(EditorPartsComboBox *box)
{
    // Without the extended settings the keyboard has no index 3.
    if (box == m_ui->index3 && !m_extended)
        return {};
    const uint id = getPsIdFromParts(box);
    kyv::ted::data::PsItemStringTable &table = kyv::ted::data::PsItemStringTable::s_instance;
    table.setDelegateMode(mfUnitTableKey(id), container(), block(), 0);
    return table.getList(mfUnitTableKey(id));
}

void PatchMultiFunctionKeyUnitWidget::assignItemListToParts(EditorPartsMixin *part)
{
    QWidget *widget = part->asWidget();
    if (widget == m_ui->target)
        assignBoxItems(m_ui->target, targetList());
    else if (isIndexBox(widget))
        assignBoxItems(static_cast<LookupComboBox *>(widget), indexList(static_cast<LookupComboBox *>(widget)));
    else
        EditorWidgetBase::assignItemListToParts(part);
}

void PatchMultiFunctionKeyUnitWidget::assignBoxItems(LookupComboBox *box, const QStringList &items)
{
    // The tables hand out shared copies, so an unchanged list compares at once.
    auto it = m_boxItems.find(box);
    if (it != m_boxItems.end() && *it == items && box->count() == items.size())
        return;
    box->assignItemList(items);
    m_boxItems.insert(box, items);
}

void PatchMultiFunctionKeyUnitWidget::onKeySettingChanged(uint id)
{
    // What the unit writes in answer is part of the change that caused it.
    UndoLock undoLock(this);
    if (id == PsId::Patch::EtcMultifunckeyKeysettingTarget)
        onTargetChanged(true);
    else if (id == PsId::Patch::EtcMultifunckeyKeysettingIndex1)
        onIndex1Changed();
}

void PatchMultiFunctionKeyUnitWidget::onTargetChanged(bool writeDefaults)
{
    const QList<LookupComboBox *> boxes{m_ui->index1, m_ui->index2, m_ui->index3};
    {
        ContainerLock lock(container());
        for (LookupComboBox *box : boxes) {
            const QStringList list = indexList(box);
            assignBoxItems(box, list);
            box->setEnabled(!list.isEmpty());
        }
        if (m_extended && m_ui->index3->currentIndex() < 0 && container()) {
            const uint raw = container()->getDataAsPsValue(keyOf(PsId::Patch::EtcMultifunckeyKeysettingIndex3));
            m_ui->index3->setCurrentIndex(raw < uint(m_ui->index3->count()) ? int(raw) : -1);
        }
    }

    if (writeDefaults) {
        for (LookupComboBox *box : boxes) {
            if (!box->isEnabled())
                continue;
            storeDefault(box);
            ContainerLock lock(container());
            reloadWidget(box);
        }
    }

    const int target = getTargetIndex();
    const QStringList labels = mfUnitIndexLabels(target, m_extended);
    // Step Seq shows its pattern (index 3) in the second row.
    const bool swapped = target == MfUnitTargets::StepSeq;
    m_ui->gridLayout->removeWidget(m_ui->index2);
    m_ui->gridLayout->removeWidget(m_ui->index3);
    m_ui->gridLayout->addWidget(swapped ? m_ui->index3 : m_ui->index2, 2, 1);
    m_ui->gridLayout->addWidget(swapped ? m_ui->index2 : m_ui->index3, 3, 1);
    m_ui->labelIndex1->setText(labels.at(0));
    m_ui->labelIndex2->setText(labels.at(1));
    m_ui->labelIndex3->setText(labels.at(2));
    emit targetChanged();
}

void PatchMultiFunctionKeyUnitWidget::onIndex1Changed()
{
    if (getTargetIndex() != MfUnitTargets::Tone || !container())
        return;
    QStringList tones = indexList(m_ui->index2);
    // Zones 2 to 4 cannot play the first hundred preset and user tones.
    if (container()->getDataAsPsValue(keyOf(PsId::Patch::EtcMultifunckeyKeysettingIndex1)) != 0 && tones.size() >= 641) {
        const qsizetype presets = tones.size() - 641;
        const qsizetype users = tones.size() - 221;
        for (qsizetype i = 0; i < 100; ++i) {
            tones[presets + i].clear();
            tones[users + i].clear();
        }
        tones.removeAll(QString());
    }
    {
        // A new list is no choice of the user's: nothing is stored or checked for it.
        ContainerLock lock(container());
        assignBoxItems(m_ui->index2, tones);
    }
    storeDefault(m_ui->index2);
    ContainerLock lock(container());
    reloadWidget(m_ui->index2);
}

void PatchMultiFunctionKeyUnitWidget::storeDefault(EditorPartsComboBox *box)
{
    if (!container())
        return;
    const uint id = getPsIdFromParts(box);
    if (box == m_ui->index2 && isSplitTarget(getTargetIndex())) {
        // The default may not fit index 2 alone (pitch bend "000" is 257), and a high
        // byte left from an earlier value would shift it.
        storeSplitValue(container()->defaultPsValue(keyOf(id)), true);
        return;
    }
    const QString key = keyOf(id);
    container()->setData(key, container()->defaultPsString(key));
}

void PatchMultiFunctionKeyUnitWidget::storeSplitValue(unsigned int value, bool lowIsEdited)
{
    const uint low = value & 0xFFu;
    const uint high = (value >> 8) & 0xFFu;
    {
        std::optional<UndoLock> undoLock;
        if (!lowIsEdited)
            undoLock.emplace(this);
        container()->setData(low, PsId::Patch::EtcMultifunckeyKeysettingIndex2, block(), 0, true);
    }
    std::optional<UndoLock> undoLock;
    if (lowIsEdited)
        undoLock.emplace(this);
    container()->setData(high, PsId::Patch::EtcMultifunckeyKeysettingIndex3, block(), 0, true);
}

void PatchMultiFunctionKeyUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    if (!isIndexBox(part) || !container()) {
        EditorWidgetBase::setPsDataValueFromParts(part, value);
        return;
    }

    // The keyboard must have the target this edit was made for. Asking it waits as a
    // keyboard wait, with the store that follows: the windows answer the window system
    // meanwhile, and what the user clicks or types during it is refused instead of carried
    // out afterwards.
    const kyv::vyro::gui::WaitingNotifierWindow keyboardWait;
    bool ok = false;
    uint keyboardTarget = 0;
    if (kyv::ted::comm::KeyboardCommunicatorTed *keyComm = kyv::ted::comm::KeyboardCommunicatorTed::instance())
        keyboardTarget = keyComm->receiveParameter(MfUnitPS::Patch, PsId::Patch::EtcMultifunckeyKeysettingTarget, 0, 0,
                                                   block(), MfUnitPS::User, &ok);
    auto *box = static_cast<EditorPartsComboBox *>(static_cast<LookupComboBox *>(part));
    if (!ok) {
        // Nothing was stored or sent: the box shows what is stored again.
        m_editRefused = true;
        ErrorLogForm::append(container()->about() + QLatin1Char(' ') + getPsKeyFromParts(part),
                             QStringLiteral("No Answer to the Target Check: ") + value);
        ErrorLogForm::showForm();
        ContainerLock lock(container());
        reloadWidget(box);
        return;
    }
    const int target = getTargetIndex();
    if (keyboardTarget != uint(target)) {
        // The keyboard's target wins; storing it refreshes the boxes for it.
        m_editRefused = true;
        container()->setData(keyboardTarget, keyOf(PsId::Patch::EtcMultifunckeyKeysettingTarget));
        ContainerLock lock(container());
        reloadWidget(m_ui->target);
        reloadWidget(box);
        return;
    }

    const bool split = part == m_ui->index2 || part == m_ui->index3;
    if (split && target == MfUnitTargets::Tone) {
        // The tone is chosen for the zone: the keyboard hears the zone first.
        const QString zoneKey = keyOf(PsId::Patch::EtcMultifunckeyKeysettingIndex1);
        container()->sendData(zoneKey, container()->getData(zoneKey));
    }
    if (split && isSplitTarget(target)) {
        storeSplitValue(container()->stringToPsValue(value, keyOf(PsId::Patch::EtcMultifunckeyKeysettingIndex2)),
                        part == m_ui->index2);
        return;
    }
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

bool PatchMultiFunctionKeyUnitWidget::setPsDataValueFromPartsWithResult(QWidget *part, QString value)
{
    m_editRefused = false;
    const bool recorded = EditorWidgetBase::setPsDataValueFromPartsWithResult(part, value);
    // A dropped edit changed nothing of the user's: no step to undo.
    return recorded && !std::exchange(m_editRefused, false);
}

QList<EditorPartsMixin *> PatchMultiFunctionKeyUnitWidget::getLinkagePartsListForUndo(EditorPartsMixin *)
{
    // A target change writes the settings' defaults and a split value writes two
    // parameters: one step holds all four.
    return {m_ui->target, m_ui->index1, m_ui->index2, m_ui->index3};
}

void PatchMultiFunctionKeyUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    QWidget *widget = part->asWidget();
    const uint target = currentTarget();
    if ((widget != m_ui->index2 && widget != m_ui->index3) || !isSplitTarget(int(target)) || !container()) {
        // A setting the target does not have has no list and nothing to show; its
        // stored number is no failure to report.
        if (isIndexBox(widget) && static_cast<QComboBox *>(static_cast<LookupComboBox *>(widget))->count() == 0)
            return;
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    // Both halves of the value are shown in the index 2 box.
    const uint low = container()->getDataAsPsValue(keyOf(PsId::Patch::EtcMultifunckeyKeysettingIndex2));
    const uint high = container()->getDataAsPsValue(keyOf(PsId::Patch::EtcMultifunckeyKeysettingIndex3));
    const uint value = low + 256u * (high & 0xFFu);
    if (target == MfUnitTargets::Tone) {
        const QString text =
            container()->psValueToString(category(), PsId::Patch::EtcMultifunckeyKeysettingIndex2, value, block(), 0);
        m_ui->index2->setCurrentIndex(m_ui->index2->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else {
        m_ui->index2->setCurrentIndex(value < uint(m_ui->index2->count()) ? int(value) : -1);
    }
}

void PatchMultiFunctionKeyUnitWidget::assignPhraseOff(bool isAssign)
{
    QString phrase;
    if (m_number == MF_UNIT_PHRASE1_STOP_KEY)
        phrase = QStringLiteral("1");
    else if (m_number == MF_UNIT_PHRASE2_STOP_KEY)
        phrase = QStringLiteral("2");
    else
        return;
    const QList<QWidget *> controls{m_ui->target,      m_ui->index1,      m_ui->index2,     m_ui->index3,
                                    m_ui->labelIndex1, m_ui->labelIndex2, m_ui->labelIndex3};
    for (QWidget *control : controls)
        control->setVisible(!isAssign);
    if (isAssign) {
        m_ui->labelTarget->setText(QStringLiteral("Phrase ") + phrase + QStringLiteral(" Stop"));
        m_ui->labelTarget->setAlignment(Qt::AlignCenter);
    } else {
        m_ui->labelTarget->setText(QStringLiteral("Target"));
        m_ui->labelTarget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace kyv::ted::gui

#include "moc_patchmultifunctionkeyunitwidget.cpp"
