#include "editors/dsp/dspeditorwidget.h"

#include "ui_dspeditorwidget.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartslineedit.h"
#include "editor/editorscopedguards.h"
#include "editor/lookupcombobox.h"
#include "editor/simplefader.h"
#include "editor/undobuffer.h"
#include "editor/undobufferitem.h"
#include "editors/dsp/dspalgorithmcombobox.h"
#include "editors/dsp/dspparameter7unitwidget.h"
#include "editors/dsp/dspparameterdelegate.h"
#include "psdata/dspparametertype.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"
#include "psdata/tonecommon.h"
#include "ui/messagedialog.h"
#include "ui/sharedstyle.h"
#include "ui/waitingnotifierwindow.h"

#include <QFont>
#include <QGridLayout>
#include <QHash>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;

namespace {

// The rotary switch's assignment is edited in block 1.
const QVector<unsigned short> dspPageRotBlock{1};

// Timbre type of a solo-synth tone.
constexpr uint dspPageSoloSynthTimbre = 5;

// What the mode request is set to, so that the keyboard reports its screen's mode and
// the state within it.
constexpr unsigned int dspPageModeRequest = 3;

// A screen mode and the state within it.
struct DspPageScreen {
    unsigned int mode;
    unsigned int state;
};

// The screens of the keyboard's DSP edit.
constexpr DspPageScreen dspPageDspEditScreens[] = {{16, 0}, {17, 1}};

// The keyboard's screen-state event that leaves its DSP edit screen.
constexpr unsigned int dspPageLeaveDspEditEvent = 15;

const QHash<QString, int> &dspPageDivisionTable()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (const char *name :
             {"Wah", "Compressor-Wah", "Compressor-Chorus", "Compressor-Flanger", "Compressor-Tremolo",
              "Compressor-Auto Pan", "Distortion-Wah", "Distortion-Chorus", "Distortion-Flanger",
              "Distortion-Tremolo", "Distortion-Auto Pan", "Reflection-Auto Pan"})
            t.insert(QString::fromLatin1(name), 2);
        for (const char *name :
             {"Chorus", "Wah-Compressor", "Wah-Distortion", "Wah-Chorus", "Wah-Flanger", "Wah-Reflection",
              "Wah-Tremolo", "Wah-Auto Pan", "Chorus-Auto Pan", "Flanger-Auto Pan", "Tremolo-Distortion",
              "Tremolo-Chorus", "Tremolo-Flanger"})
            t.insert(QString::fromLatin1(name), 3);
        return t;
    }();
    return table;
}

}  // namespace

DspEditorWidget::DspEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::DspEditorWidget>())
{
    m_ui->setupUi(this);
    QFont mono = kyv::vyro::gui::fixedPitchFont();
    m_ui->name->setFont(mono);
    connect(m_ui->rotarySwOnValueDial, &QAbstractSlider::sliderPressed, this,
            &DspEditorWidget::updateParam7DialsStartValue);
    connect(m_ui->rotarySwOffValueDial, &QAbstractSlider::sliderPressed, this,
            &DspEditorWidget::updateParam7DialsStartValue);
}

DspEditorWidget::~DspEditorWidget() = default;

// --- ids ---

EditorWidgetBase::Category DspEditorWidget::category() const
{
    return PS::Dsp;
}

DspParameterDelegate *DspEditorWidget::createDelegate() const
{
    return new DspParameterDelegate;
}

const DspEditorWidget::DspIds DspEditorWidget::dspRecordIds{
    kyv::PsId::Dsp::DspName,
    kyv::PsId::Dsp::DspRevSend,
    kyv::PsId::Dsp::DspPanelSwRotarySwOnoff,
    kyv::PsId::Dsp::DspPanelSwAssignParameterIndex,
    kyv::PsId::Dsp::DspPanelSwAssignOnValue,
    kyv::PsId::Dsp::DspPanelSwAssignOffValue,
    kyv::PsId::Dsp::DspAlgorithm,
    kyv::PsId::Dsp::DspParameter7,
    8,
};

const DspEditorWidget::DspIds DspEditorWidget::toneDspIds{
    kyv::PsId::Tone::DspName,
    kyv::PsId::Tone::DspRevSend,
    kyv::PsId::Tone::DspPanelSwRotarySwOnoff,
    kyv::PsId::Tone::DspPanelSwAssignParameterIndex,
    kyv::PsId::Tone::DspPanelSwAssignOnValue,
    kyv::PsId::Tone::DspPanelSwAssignOffValue,
    kyv::PsId::Tone::DspAlgorithm,
    kyv::PsId::Tone::DspParameter7,
    8,
};

const DspEditorWidget::DspIds &DspEditorWidget::ids() const
{
    return category() == PS::Tone ? toneDspIds : dspRecordIds;
}

EditorPartsLineEdit *DspEditorWidget::nameLineEdit() const
{
    return m_ui->name;
}

EditorPartsDial2 *DspEditorWidget::rotarySwOnValueDial() const
{
    return m_ui->rotarySwOnValueDial;
}

EditorPartsDial2 *DspEditorWidget::rotarySwOffValueDial() const
{
    return m_ui->rotarySwOffValueDial;
}

// --- building ---

void DspEditorWidget::initialize()
{
    setupParts({
        {m_ui->name, nameId(), {}, 0},
        {m_ui->algorithm, algorithmId(), {}, 0},
        {m_ui->reverbSend, revSendId(), {}, 0},
        {m_ui->rotarySwOnOff, rotSwOnOffId(), {}, 0},
        {m_ui->rotarySwTarget, assignTargetId(), dspPageRotBlock, 0},
        {m_ui->rotarySwOnValueDial, assignOnValueId(), dspPageRotBlock, 0},
        {m_ui->rotarySwOffValueDial, assignOffValueId(), dspPageRotBlock, 0},
    });

    m_parameter7Units.clear();
    {
        // Made where the grid places them (see UnitsMadeIn).
        const UnitsMadeIn inGrid(this, m_ui->parameter7Base);
        for (int i = 0; i < parameter7Elems(); ++i) {
            auto *unit = new DspParameter7UnitWidget(i, this);
            initializeSubUnit(unit);
            m_parameter7Units.append(unit);
        }
    }
    setupParameter7UnitsLayout(0);

    if (container())
        container()->watch({algorithmId(), assignOnValueId(), assignOffValueId()}, this,
                           [this](const kyv::ted::data::PsDataContainer::Change &change) {
                               if (change.id == algorithmId())
                                   algorithmChanged();
                               else
                                   onRotSwValueChanged();
                           });
    connect(m_ui->rotarySwOnValueComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DspEditorWidget::onChangeRotSwValueComboBoxIndex);
    connect(m_ui->rotarySwOffValueComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DspEditorWidget::onChangeRotSwValueComboBoxIndex);

    addCopyPasteMenuItem(this, QStringLiteral("All DSP"), QStringLiteral(".*"));
    addCopyPasteMenuItem(m_ui->algorithmGroupBox, QStringLiteral("Algorithm & Parameters"),
                         QStringLiteral("_DSP_((ALGORITHM)|(PARAMETER7))"));

    m_algorithmListType = 2;
    reloadAlgorithmList(0);
    m_initialized = true;
}

void DspEditorWidget::reloadListItems_Substance()
{
    QString path = m_dspListResourcePath;
    if (path.isEmpty() && kyv::ted::data::Settings::s_current)
        path = (*kyv::ted::data::Settings::s_current)[QStringLiteral("DspListPath")].toString();
    m_algorithmList.loadFromFile(path);

    auto &table = kyv::ted::data::PsItemStringTable::s_instance;
    QStringList names;
    QList<unsigned int> ids;
    for (const kyv::ted::data::DspAlgorithm &algorithm : std::as_const(m_algorithmList)) {
        names.append(algorithm.name());
        ids.append(static_cast<unsigned int>(algorithm.id()));
    }
    table.assign({category(), algorithmId()}, names, ids);

    DspParameterDelegate *values = createDelegate();
    values->initialize(&m_algorithmList);
    values->m_mode = 0;
    table.assignDelegate({category(), parameter7Id()}, values);

    DspParameterDelegate *targets = createDelegate();
    targets->initialize(&m_algorithmList);
    targets->m_mode = 1;
    table.assignDelegate({category(), assignTargetId()}, targets);
    // The parts get their lists next: the target list of the stored algorithm.
    table.setDelegateMode({category(), assignTargetId()}, container(), {}, 0);
}

void DspEditorWidget::reloadAlgorithmList()
{
    const int timbre = kyv::ted::data::ToneCommon::getCurrentPart1Timbre();
    if (timbre >= 0)
        reloadAlgorithmList(uint(timbre));
}

void DspEditorWidget::reloadAlgorithmList(uint timbre)
{
    const bool solo = timbre == dspPageSoloSynthTimbre;
    // A choice made while the list is rebuilt is checked against the list being built.
    if (m_rebuildingAlgorithmList || (m_algorithmListType == 1 && solo) ||
        (m_algorithmListType == 0 && !solo))
        return;
    const QScopedValueRollback<bool> rebuilding(m_rebuildingAlgorithmList, true);
    const QStringList full =
        kyv::ted::data::PsItemStringTable::s_instance.getList({category(), algorithmId()});
    m_algorithmListType = solo ? 1 : 0;
    emit algorithmTypeChanged(!solo);
    {
        // Refilling the box moves its entry on the way; none of those moves is a choice.
        ContainerLock lock(container());
        m_ui->algorithm->setFilter(
            solo ? DspAlgorithmComboBox::Filter::SoloSynth : DspAlgorithmComboBox::Filter::Normal, full);
    }
    if (m_ui->algorithm->currentIndex() < 0 && m_ui->algorithm->count() > 0) {
        // A stored algorithm the new list lacks stays what the box shows: the list's
        // first entry would stand for an algorithm the set does not hold.
        if (!showStoredAlgorithmWithoutEntry())
            m_ui->algorithm->setCurrentIndex(0);
    }
    if (UndoBuffer *buffer = getCurrentUndoBuffer())
        buffer->clear();
}

void DspEditorWidget::setRotSwVisibleByTimbre(kyv::vyro::sysex::PS::Category) { }

const kyv::ted::data::DspAlgorithm *DspEditorWidget::currentAlgorithm() const
{
    if (!container())
        return nullptr;
    return m_algorithmList.searchByName(container()->getData(algorithmId(), {}, 0));
}

void DspEditorWidget::assignDspParameterInfo(bool setDefault)
{
    const kyv::ted::data::DspAlgorithm *algorithm = currentAlgorithm();
    if (m_parameter7Units.isEmpty() || !algorithm)
        return;
    // Definitions beyond the page's units have no element to edit and are not shown.
    const QList<kyv::ted::data::DspParameter7> &parameters = algorithm->parameters().parameters7();
    for (int i = 0; i < m_parameter7Units.size(); ++i)
        m_parameter7Units.at(i)->assignDspParameterInfo(i < parameters.size() ? &parameters.at(i) : nullptr,
                                                        setDefault);

    auto &table = kyv::ted::data::PsItemStringTable::s_instance;
    const kyv::ted::data::PsItemStringTable::Key targetKey(category(), assignTargetId());
    table.setDelegateMode(targetKey, container(), {}, 0);
    const QStringList targets = table.getList(targetKey);

    disconnect(m_rotSwTargetConnection);
    {
        // Refilling passes other entries; the choice of entry 0 below is the one stored.
        ContainerLock lock(container());
        m_ui->rotarySwTarget->assignItemList(targets);
    }
    if (!m_reloading || m_ui->rotarySwTarget->currentIndex() < 0) {
        m_ui->rotarySwTarget->setCurrentIndex(0);
        cleanUndoBufferItemsForRotSw();
    }
    rotSwTargetChanged();
    m_rotSwTargetConnection = connect(m_ui->rotarySwTarget, qOverload<int>(&QComboBox::currentIndexChanged),
                                      this, &DspEditorWidget::rotSwTargetChanged, Qt::QueuedConnection);

    setupParameter7UnitsLayout(parameterDivision(algorithm->name()));
}

int DspEditorWidget::parameterDivision(const QString &name)
{
    return dspPageDivisionTable().value(name, 0);
}

void DspEditorWidget::setupParameter7UnitsLayout(int division)
{
    delete m_ui->parameter7Base->layout();
    auto *grid = new QGridLayout(m_ui->parameter7Base);
    if (division <= 0) {
        for (int i = 0; i < m_parameter7Units.size(); ++i)
            grid->addWidget(m_parameter7Units.at(i), i / 4, i % 4);
    } else {
        for (DspParameter7UnitWidget *unit : std::as_const(m_parameter7Units)) {
            if (!unit->isValid()) {
                unit->lower();
                grid->addWidget(unit, 1, 3);
            }
        }
        int row = 0;
        int column = 0;
        for (DspParameter7UnitWidget *unit : std::as_const(m_parameter7Units)) {
            if (!unit->isValid())
                continue;
            if (unit->index() == division) {
                row = 1;
                column = 0;
            }
            if (row <= 1 && column <= 3)
                grid->addWidget(unit, row, column);
            ++column;
        }
    }
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(10);
}

// --- changes ---

void DspEditorWidget::algorithmChanged()
{
    exitOzvDspEdit();
    UndoLock lock(this);
    // An undo or redo step, and a paste and its undo or redo, bring the parameters' own
    // values with the algorithm: the algorithm's defaults would reach the keyboard first,
    // values nobody chose.
    assignDspParameterInfo(!EditorPartsUndoBufferItem::isAssigning() &&
                           !CopyAndPasteUndoBufferItem::isAssigning());
    if (const EditorPartsUndoBufferItem *step = EditorPartsUndoBufferItem::assigningStep())
        sendParametersTheStepLacks(*step);
}

void DspEditorWidget::sendParametersTheStepLacks(const EditorPartsUndoBufferItem &step)
{
    kyv::ted::data::PsDataContainer *data = container();
    if (!data)
        return;
    // The keys this set's step writes (and sends) itself.
    QSet<QString> written;
    for (const EditorPartsValueTransition &transition : step.transitions) {
        EditorPartsMixin *part = transition.livePart();
        EditorWidgetBase *owner = part ? part->ownerPage() : nullptr;
        if (owner && owner->container() == data)
            written.insert(owner->getPsKeyFromParts(part->asWidget()));
    }
    // Only the step of this set's algorithm choice: a step elsewhere that gives this set
    // another algorithm through a link leaves the keyboard alone.
    if (!written.contains(data->getKey(algorithmId().id, {}, 0)))
        return;
    // The step holds the parameters the page showed when the choice was made. Those only
    // the restored algorithm has keep what the choice gave them, which the keyboard may
    // no longer hold (a whole set sent in between packs them by the other algorithm):
    // each goes out once more, as stored and shown.
    for (DspParameter7UnitWidget *unit : std::as_const(m_parameter7Units)) {
        if (!unit->isValid())
            continue;
        const uint index = uint(unit->index());
        if (written.contains(data->getKey(parameter7Id().id, {}, index)))
            continue;
        data->setData(data->getData(parameter7Id().id, {}, index), parameter7Id().id, {}, index, true);
        unit->reload();
    }
}

void DspEditorWidget::exitOzvDspEdit()
{
    kyv::ted::comm::KeyboardCommunicatorTed *comm = kyv::ted::data::PsDataContainer::keyComm();
    if (!comm)
        return;
    comm->sendParameter(PS::System, kyv::PsId::System::UimModeGet.id, dspPageModeRequest, 0, 0, {}, PS::User);
    // Only an answered request tells the keyboard's state: without it no event is sent.
    bool ok = false;
    const unsigned int mode =
        comm->receiveParameter(PS::System, kyv::PsId::System::UimMode.id, 0, 0, {}, PS::User, &ok);
    if (!ok ||
        std::none_of(std::begin(dspPageDspEditScreens), std::end(dspPageDspEditScreens),
                     [mode](const DspPageScreen &screen) { return screen.mode == mode; }))
        return;
    ok = false;
    const unsigned int state = comm->receiveParameter(PS::System, kyv::PsId::System::UimSelectedModeState.id,
                                                      0, 0, {}, PS::User, &ok);
    if (!ok ||
        std::none_of(std::begin(dspPageDspEditScreens), std::end(dspPageDspEditScreens),
                     [mode, state](const DspPageScreen &screen) {
                         return screen.mode == mode && screen.state == state;
                     }))
        return;
    comm->sendParameter(PS::System, kyv::PsId::System::UimEventParam1.id, 0, 0, 0, {}, PS::User);
    comm->sendParameter(PS::System, kyv::PsId::System::UimEventParam2.id, 0, 0, 0, {}, PS::User);
    comm->sendParameter(PS::System, kyv::PsId::System::UimEvent.id, dspPageLeaveDspEditEvent, 0, 0, {},
                        PS::User);
}

// --- storing ---

void DspEditorWidget::reloadAlgorithmPart()
{
    if (!container())
        return;
    ContainerLock lock(container());
    reloadWidget(m_ui->algorithm);
}

bool DspEditorWidget::showStoredAlgorithmWithoutEntry()
{
    if (!container())
        return false;
    const QString stored = container()->getData(algorithmId(), {}, 0).trimmed();
    if (!m_algorithmList.searchByName(stored) ||
        m_ui->algorithm->findText(stored, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return false;
    // Neither move is a choice; the name is only shown.
    ContainerLock lock(container());
    m_ui->algorithm->setCurrentIndex(-1);
    m_ui->algorithm->setEditText(stored);
    return true;
}

void DspEditorWidget::refuseAlgorithmOfOtherKind(bool soloSynthTone)
{
    const QString reason = soloSynthTone
        ? tr("Part 1 of the keyboard plays a solo-synth tone now, whose DSP takes only the "
             "Solo-Synth algorithms.\nThe list holds those now; nothing was changed.")
        : tr("Part 1 of the keyboard plays a tone now whose DSP takes no Solo-Synth "
             "algorithm.\nThe list holds the others now; nothing was changed.");
    // Told once the choice has ended, not inside the box's own handling of it.
    QMetaObject::invokeMethod(
        this, [reason] { kyv::vyro::gui::MessageDialog::showWarning(reason); }, Qt::QueuedConnection);
}

bool DspEditorWidget::storeFromPart(QWidget *part, const QString &value)
{
    // An algorithm choice asks the keyboard what part 1 plays, and the stored choice takes
    // the keyboard out of its DSP edit screen: the whole choice waits as one keyboard wait,
    // so the windows answer the window system meanwhile and what the user clicks or types
    // during it is refused instead of carried out afterwards. Inside another wait (an undo
    // step, a paste) it does nothing.
    std::optional<kyv::vyro::gui::WaitingNotifierWindow> keyboardWait;
    if (part == m_ui->algorithm) {
        keyboardWait.emplace();
        const int timbre = kyv::ted::data::ToneCommon::getCurrentPart1Timbre();
        if (timbre < 0) {
            reloadAlgorithmPart();
            return false;
        }
        const bool solo = uint(timbre) == dspPageSoloSynthTimbre;
        if (m_algorithmListType == 2 || (m_algorithmListType == 0 && solo) ||
            (m_algorithmListType == 1 && !solo)) {
            {
                // The rebuilt list shows the stored algorithm, which stays: the choice
                // was made from a list the tone no longer takes.
                ContainerLock lock(container());
                reloadAlgorithmList(uint(timbre));
            }
            reloadAlgorithmPart();
            if (m_algorithmListType != 2)
                refuseAlgorithmOfOtherKind(solo);
            return false;
        }
        // Whatever list the box shows, a tone only ever gets an algorithm it can play.
        if (DspAlgorithmComboBox::isSoloSynthName(value) != solo) {
            reloadAlgorithmPart();
            return false;
        }
    }
    EditorWidgetBase::setPsDataValueFromParts(part, value);
    if (part == m_ui->rotarySwOnOff)
        setParameter7ByRotarySwOnOff();
    return true;
}

void DspEditorWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    storeFromPart(part, value);
}

bool DspEditorWidget::setPsDataValueFromPartsWithResult(QWidget *part, QString value)
{
    return storeFromPart(part, value);
}

void DspEditorWidget::fitAlgorithmListToStoredAlgorithm()
{
    reloadAlgorithmList();
    // A DSP record is the DSP part 1's tone plays through: its list is that tone's, also
    // where the record holds an algorithm of the other kind (which the box then shows
    // without an entry, until one of the tone's is chosen).
    if (!container() || category() == PS::Dsp)
        return;
    const QString stored = container()->getData(algorithmId(), {}, 0).trimmed();
    if (stored.isEmpty() || m_ui->algorithm->findText(stored, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return;
    // A set of the other kind than the tone part 1 plays (a tone edited while the
    // keyboard plays another): its own kind's list shows it. Choosing from it is refused
    // until the lists agree.
    reloadAlgorithmList(DspAlgorithmComboBox::isSoloSynthName(stored) ? dspPageSoloSynthTimbre : 0);
}

void DspEditorWidget::reload()
{
    {
        ScopedFlag reloading(m_reloading);
        if (m_initialized) {
            // The list fits before the box is given the stored algorithm: a list left
            // from another tone lacks it. The box's moves on the way are no choices.
            ContainerLock lock(container());
            fitAlgorithmListToStoredAlgorithm();
        }
        {
            // The units are reloaded below, once their parameters are assigned.
            ReloadLocks unitsLater(m_parameter7Units);
            EditorWidgetBase::reload();
        }
        if (container()) {
            ContainerLock lock(container());
            assignDspParameterInfo(false);
        }
        for (DspParameter7UnitWidget *unit : std::as_const(m_parameter7Units))
            unit->reload();
    }
    if (container() && category() == PS::Dsp)
        container()->setData(QStringLiteral("1"), kyv::PsId::Dsp::Changed, {}, 0, false);
}

void DspEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part == m_ui->algorithm && showStoredAlgorithmWithoutEntry())
        return;
    if (part == m_ui->rotarySwTarget) {
        // The targets are the stored algorithm's parameters, which may have changed
        // since the list was last given.
        auto &table = kyv::ted::data::PsItemStringTable::s_instance;
        const kyv::ted::data::PsItemStringTable::Key key(category(), assignTargetId());
        table.setDelegateMode(key, container(), {}, 0);
        ContainerLock lock(container());
        m_ui->rotarySwTarget->assignItemList(table.getList(key));
    }
    EditorWidgetBase::reloadWidget(part);
    if (EditorPartsUndoBufferItem::isAssigning() &&
        (part == m_ui->rotarySwOnValueDial || part == m_ui->rotarySwOffValueDial))
        rotarySwDialValueToComboBox(part);
}

QList<EditorPartsMixin *> DspEditorWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    if (part != m_ui->algorithm && part != m_ui->rotarySwOnOff && part != m_ui->rotarySwOnValueDial &&
        part != m_ui->rotarySwOffValueDial)
        return {part};
    QList<EditorPartsMixin *> parts{part};
    for (DspParameter7UnitWidget *unit : std::as_const(m_parameter7Units))
        if (EditorPartsMixin *current = unit->currentParameterParts())
            parts.append(current);
    return parts;
}

void DspEditorWidget::partsToDefault(EditorPartsMixin *part)
{
    if (part == m_ui->algorithm && m_algorithmListType == 0)
        m_ui->algorithm->setValueFromString(QStringLiteral("Delay"));
    else if (part == m_ui->algorithm && m_algorithmListType == 1)
        m_ui->algorithm->setValueFromString(QStringLiteral("Solo-Synth Bypass"));
    else
        EditorWidgetBase::partsToDefault(part);
}

void DspEditorWidget::setupForPublish()
{
    m_ui->nameBase->hide();
    m_ui->revSendBase->hide();
    m_ui->rotaryGroupBox->hide();
    EditorWidgetBase::setupForPublish();
}

// --- rotary switch ---

uint DspEditorWidget::storedPsValue(EditorPartsMixin *part) const
{
    return container()->getDataAsPsValue(getPsKeyFromParts(part->asWidget()));
}

void DspEditorWidget::onRotSwValueChanged()
{
    if (!container())
        return;
    const uint on = storedPsValue(m_ui->rotarySwOnOff);
    const int index = int(storedPsValue(m_ui->rotarySwTarget)) - 1;
    if (index < 0 || index >= m_parameter7Units.size())
        return;
    const uint value = storedPsValue(on != 0 ? m_ui->rotarySwOnValueDial : m_ui->rotarySwOffValueDial);
    const QString text = container()->psValueToString(category(), parameter7Id(), value, {}, uint(index));
    container()->setData(text, parameter7Id(), {}, uint(index), true);
    m_parameter7Units.at(index)->reload();
}

void DspEditorWidget::setParameter7ByRotarySwOnOff()
{
    onRotSwValueChanged();
}

void DspEditorWidget::rotarySwDialValueToComboBox(EditorPartsMixin *part)
{
    EditorPartsDial2 *dial = nullptr;
    QComboBox *box = nullptr;
    if (part == m_ui->rotarySwOnValueDial) {
        dial = m_ui->rotarySwOnValueDial;
        box = m_ui->rotarySwOnValueComboBox;
    } else if (part == m_ui->rotarySwOffValueDial) {
        dial = m_ui->rotarySwOffValueDial;
        box = m_ui->rotarySwOffValueComboBox;
    } else {
        return;
    }
    const kyv::ted::data::DspAlgorithm *algorithm = currentAlgorithm();
    const int index = int(storedPsValue(m_ui->rotarySwTarget)) - 1;
    if (index < 0 || !algorithm || index >= algorithm->parameters().parameters7().size())
        return;
    const kyv::ted::data::DspParameterType *type = algorithm->parameters().parameters7().at(index).type();
    if (!type || !type->hasStringValue())
        return;
    // Showing the dial's value must not move the dial back.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(type->midiValueToUserValue(int(storedPsValue(dial))));
}

void DspEditorWidget::onChangeRotSwValueComboBoxIndex(int index)
{
    EditorPartsDial2 *dial = nullptr;
    if (sender() == m_ui->rotarySwOnValueComboBox)
        dial = m_ui->rotarySwOnValueDial;
    else if (sender() == m_ui->rotarySwOffValueComboBox)
        dial = m_ui->rotarySwOffValueDial;
    if (!dial || index < 0)
        return;
    const kyv::ted::data::DspAlgorithm *algorithm = currentAlgorithm();
    const int target = int(storedPsValue(m_ui->rotarySwTarget)) - 1;
    if (target < 0 || !algorithm || target >= algorithm->parameters().parameters7().size())
        return;
    const kyv::ted::data::DspParameterType *type = algorithm->parameters().parameters7().at(target).type();
    if (!type)
        return;
    dial->setValue(type->userValueToMidiValue(index));
}

void DspEditorWidget::rotSwTargetChanged()
{
    const kyv::ted::data::DspAlgorithm *algorithm = currentAlgorithm();
    if (!algorithm)
        return;
    const QList<kyv::ted::data::DspParameter7> &parameters = algorithm->parameters().parameters7();
    const int index = m_ui->rotarySwTarget->currentIndex() - 1;
    if (index < 0 || index >= parameters.size()) {
        m_ui->rotarySwTarget->setCurrentIndex(0);
        m_ui->rotSwOnValueBase->hide();
        m_ui->rotSwOffValueBase->hide();
        return;
    }
    m_ui->rotSwOnValueBase->show();
    m_ui->rotSwOffValueBase->show();
    const kyv::ted::data::DspParameter7 &parameter = parameters.at(index);
    setUpdatesEnabled(false);
    if (parameter.type() && parameter.type()->hasStringValue()) {
        m_ui->rotarySwOnValueDial->hide();
        m_ui->rotarySwOffValueDial->hide();
        m_ui->rotarySwOnValueComboBox->show();
        m_ui->rotarySwOffValueComboBox->show();
        ContainerLock lock(container());
        auto &table = kyv::ted::data::PsItemStringTable::s_instance;
        const kyv::ted::data::PsItemStringTable::Key key(category(), parameter7Id());
        table.setDelegateMode(key, container(), {}, index);
        const QStringList strings = table.getList(key);
        for (QComboBox *box : {static_cast<QComboBox *>(m_ui->rotarySwOnValueComboBox),
                               static_cast<QComboBox *>(m_ui->rotarySwOffValueComboBox)}) {
            // A refill shows the dial's value below; it must not move the dial.
            const QSignalBlocker blocker(box);
            dynamic_cast<EditorPartsMixin *>(box)->assignItemList(strings);
        }
        rotarySwDialValueToComboBox(m_ui->rotarySwOnValueDial);
        rotarySwDialValueToComboBox(m_ui->rotarySwOffValueDial);
    } else {
        m_ui->rotarySwOnValueComboBox->hide();
        m_ui->rotarySwOffValueComboBox->hide();
        m_ui->rotarySwOnValueDial->show();
        m_ui->rotarySwOffValueDial->show();
        for (EditorPartsDial2 *dial : {m_ui->rotarySwOnValueDial, m_ui->rotarySwOffValueDial}) {
            dial->setMinimum(parameter.minimum());
            dial->setMaximum(parameter.maximum());
            dial->setDefaultValue(parameter.defaultValue());
            dial->setDisplayOffset(parameter.offset());
            dial->updateMoveRange();
        }
        ContainerLock lock(container());
        reloadWidget(m_ui->rotarySwOnValueDial);
        reloadWidget(m_ui->rotarySwOffValueDial);
    }
    setUpdatesEnabled(true);
}

void DspEditorWidget::updateParam7DialsStartValue()
{
    for (DspParameter7UnitWidget *unit : std::as_const(m_parameter7Units))
        if (auto *dial = dynamic_cast<EditorPartsDial2 *>(unit->currentParameterParts()))
            dial->updateSliderStartValue();
}

void DspEditorWidget::cleanUndoBufferItemsForRotSw()
{
    UndoBuffer *buffer = getCurrentUndoBuffer();
    if (!buffer)
        return;
    EditorPartsMixin *const onDial = m_ui->rotarySwOnValueDial;
    EditorPartsMixin *const offDial = m_ui->rotarySwOffValueDial;
    EditorPartsMixin *const target = m_ui->rotarySwTarget;
    EditorPartsMixin *const onOff = m_ui->rotarySwOnOff;
    int i = 0;
    while (i < buffer->count()) {
        auto *item = dynamic_cast<EditorPartsUndoBufferItem *>(buffer->peek(i));
        if (!item) {
            ++i;
            continue;
        }
        std::unique_ptr<EditorPartsUndoBufferItem> copy(
            static_cast<EditorPartsUndoBufferItem *>(item->clone()));
        bool matched = false;
        for (const EditorPartsValueTransition &transition : std::as_const(item->transitions)) {
            if (transition.part == onDial || transition.part == offDial || transition.part == target) {
                copy->transitions.clear();
                matched = true;
                break;
            }
            if (transition.part == onOff) {
                copy->transitions = {transition};
                matched = true;
                break;
            }
        }
        if (!matched) {
            ++i;
        } else if (copy->transitions.isEmpty()) {
            buffer->remove(i);
        } else {
            buffer->replace(i, copy.get());
            ++i;
        }
    }
}

// --- mirroring ---

void DspEditorWidget::syncDspData(kyv::ted::data::PsDataContainer *source, QString key)
{
    kyv::ted::data::PsDataContainer *target = container();
    if (!source || !target)
        return;
    // Mirrored values are the keyboard's already: nothing is sent.
    SendSuppression quiet(target);
    static const QString s1 = QStringLiteral("|DSP_DSP_");
    static const QString s2 = QStringLiteral("|TONE_DSP_");
    QString targetKey;
    if (source->category() == PS::Dsp && category() == PS::Tone && key.contains(s1))
        targetKey = QString(key).replace(s1, s2);
    else if (source->category() == PS::Tone && category() == PS::Dsp && key.contains(s2))
        targetKey = QString(key).replace(s2, s1);

    if (targetKey.contains(QStringLiteral("_DSP_NAME"))) {
        // The name travels whole, once its last character has arrived.
        if (!targetKey.contains(QStringLiteral("_DSP_NAME|15")))
            return;
        uint sourceId = 0;
        uint targetId = 0;
        uint ignoredIndex = 0;
        Block sourceBlock;
        Block targetBlock;
        source->extractPsInfoFromKey(key, sourceId, sourceBlock, ignoredIndex);
        target->extractPsInfoFromKey(targetKey, targetId, targetBlock, ignoredIndex);
        QString name;
        for (uint i = 0; i < 16; ++i) {
            const uint v = source->getDataAsUInt(sourceId, sourceBlock, i);
            target->setData(v, targetId, targetBlock, i, true);
            name.append(QChar(char16_t(v)));
        }
        ContainerLock lock(target);
        m_ui->name->setText(name);
    } else if (!targetKey.isEmpty()) {
        target->setData(targetKey, source->getData(key));
        reloadSpecificWidget(targetKey);
    }
}

void DspEditorWidget::syncAllDspData(kyv::ted::data::PsDataContainer *source)
{
    if (!source)
        return;
    const QStringList keys = kyv::ted::data::PsAllParameterHandler::makeAllKeyList(source->category());
    for (const QString &key : keys)
        syncDspData(source, key);
}

void DspEditorWidget::setDataNameByCurrentAlgorithm()
{
    if (!container())
        return;
    const uint id = container()->getDataAsPsValue(container()->getKey(algorithmId(), {}, 0));
    const kyv::ted::data::DspAlgorithm *algorithm = m_algorithmList.searchById(int(id));
    UndoLock lock(this);
    if (algorithm)
        m_ui->name->editTextFromExternal(algorithm->shortName());
}

// Every host gives the page the compiled-in DSP algorithm list.
ZQ_REGISTER_EDITOR_PAGE_WITH(DspEditorWidget, [](DspEditorWidget &page) {
    page.m_dspListResourcePath = QStringLiteral(":/dsp/dsp.lst");
})

}  // namespace kyv::ted::gui

#include "moc_dspeditorwidget.cpp"
