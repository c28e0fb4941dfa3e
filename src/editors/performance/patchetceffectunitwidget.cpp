#include "editors/performance/patchetceffectunitwidget.h"

#include "ui_patchetceffectunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editdataselector.h"
#include "editor/editorscopedguards.h"
#include "editor/undobufferitem.h"
#include "editors/performance/masterlinelinkedstrip.h"
#include "editors/performance/patcheditorwidget.h"
#include "editors/performance/patchpartunitwidget.h"
#include "psdata/psdatacontainer.h"
#include "ui/sharedstyle.h"

#include <QFont>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;

const char *const EFFECT_UNIT_SELECTING_PROPERTY = "DSP-SELECTING";
constexpr int EFFECT_UNIT_PRESET_DSPS = 100;

}  // namespace

PatchEtcEffectUnitWidget::PatchEtcEffectUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchEtcEffectUnitWidget>())
{
    m_ui->setupUi(this);
    // The number is shown only through the select button's text.
    m_ui->dspSetup->hide();
    // Four-character area labels and names line up only in a fixed-pitch font.
    QFont font = kyv::vyro::gui::fixedPitchFont();
    m_ui->dspSelect->setFont(font);
}

PatchEtcEffectUnitWidget::~PatchEtcEffectUnitWidget() = default;

void PatchEtcEffectUnitWidget::initialize()
{
    setupParts({
        {m_ui->revType, PatchId::SgSysRevType, {}, 0},
        {m_ui->revLevel, PatchId::SgSysRevLevel, {}, 0},
        {m_ui->revTime, PatchId::SgSysRevTime, {}, 0},
        {m_ui->choLevel, PatchId::SgSysChoLevel, {}, 0},
        {m_ui->choRate, PatchId::SgSysChoRate, {}, 0},
        {m_ui->choSendRev, PatchId::SgSysChoSendtorev, {}, 0},
        {m_ui->lineSelect, PatchId::SgMasterLineSelect, {}, 0},
        {m_ui->dspSetup, PatchId::SgDspSetupNumber, {}, 0},
        {m_ui->masterEqOnOff, PatchId::SgMasterEqOnOff, {}, 0},
        {m_ui->lowFreq, PatchId::SgMasterEqLowFrequency, {}, 0},
        {m_ui->lowGain, PatchId::SgMasterEqLowGain, {}, 0},
        {m_ui->mid1Freq, PatchId::SgMasterEqLowmidFrequency, {}, 0},
        {m_ui->mid1Gain, PatchId::SgMasterEqLowmidGain, {}, 0},
        {m_ui->mid2Freq, PatchId::SgMasterEqHighmidFrequency, {}, 0},
        {m_ui->mid2Gain, PatchId::SgMasterEqHighmidGain, {}, 0},
        {m_ui->highFreq, PatchId::SgMasterEqHighFrequency, {}, 0},
        {m_ui->highGain, PatchId::SgMasterEqHighGain, {}, 0},
    });
    // The master line follows the tone of part 1: a solo-synth tone needs the DSP.
    m_ui->lineSelect->m_isPart1 = true;

    // Connected after binding, so filling the lists changes no text and asks for nothing.
    if (data::PsDataContainer *source = container()) {
        connect(source, &data::PsDataContainer::sent, this, &PatchEtcEffectUnitWidget::onSentPsData);
        source->watchAll(this, [this, source](const data::PsDataContainer::Change &change) {
            onPsDataChanged(source, source->getKey(change.id, change.block, change.index));
        });
    }
    connect(m_ui->dspSelect, &QToolButton::clicked, this, &PatchEtcEffectUnitWidget::onDspSelectClicked);
    connect(m_ui->dspSetup, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PatchEtcEffectUnitWidget::updateDspSelectorButtonText);
    connect(m_ui->dspSetup, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PatchEtcEffectUnitWidget::emitDspChangedSignalIfUndoing);
}

bool PatchEtcEffectUnitWidget::dspNumberToMemTypeAndArea(int number, MemType &memType, int &area)
{
    if (number < 0 || number > DSP_NUMBER_MAX)
        return false;
    if (number == 0) {
        memType = PS::MemTypeNone;
        area = 0;
    } else if (number - 1 < EFFECT_UNIT_PRESET_DSPS) {
        memType = PS::Preset;
        area = number - 1;
    } else {
        memType = PS::Store;
        area = number - 1 - EFFECT_UNIT_PRESET_DSPS;
    }
    return true;
}

void PatchEtcEffectUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

QList<EditorPartsMixin *> PatchEtcEffectUnitWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    EditorWidgetBase *page = parentUnit();
    if (part != m_ui->lineSelect || !page)
        return EditorWidgetBase::getLinkagePartsListForUndo(part);

    // The line switch moves the parts' levels on the same page: one step holds them all.
    QList<EditorPartsMixin *> linked{m_ui->lineSelect};
    if (auto *patchPage = qobject_cast<PatchEditorWidget *>(page)) {
        for (const PatchPartUnitWidget *unit : patchPage->partUnits())
            linked += unit->getMasterLineSelectLinkagePartsList();
        return linked;
    }
    QList<const MasterLineLinkedStrip *> strips;
    for (EditorWidgetBase *unit : page->subUnits())
        if (const auto *strip = dynamic_cast<const MasterLineLinkedStrip *>(unit))
            strips.append(strip);
    std::stable_sort(strips.begin(), strips.end(),
                     [](const MasterLineLinkedStrip *a, const MasterLineLinkedStrip *b) {
                         return a->linkedStripPart() < b->linkedStripPart();
                     });
    for (const MasterLineLinkedStrip *strip : std::as_const(strips))
        linked += strip->getMasterLineSelectLinkagePartsList();
    return linked;
}

void PatchEtcEffectUnitWidget::onSentPsData(kyv::vyro::sysex::PS::Category, uint, QVector<unsigned short>,
                                            uint)
{ }

void PatchEtcEffectUnitWidget::onPsDataChanged(data::PsDataContainer *source, QString key)
{
    if (m_isMirroring || m_isSettingDspNumber || !m_twin || !source)
        return;
    data::PsDataContainer *copy = m_twin->container();
    if (!copy || copy == source)
        return;
    QScopedValueRollback<bool> mirroring(m_isMirroring, true);
    const QString value = source->getData(key);
    {
        // The keyboard has the value already; the twin's copy only follows it.
        SendSuppression quiet(copy);
        copy->setData(key, value);
    }
    ContainerLock lock(copy);
    m_twin->reloadSpecificWidget(key);
}

void PatchEtcEffectUnitWidget::onDspSelectClicked()
{
    // Set while the DSP tab chooses, so the number it sends back to both units becomes an
    // undo step on this unit only.
    setProperty(EFFECT_UNIT_SELECTING_PROPERTY, true);
    const auto selected = qScopeGuard([this] { setProperty(EFFECT_UNIT_SELECTING_PROPERTY, false); });
    emit dspSelectRequired();
}

void PatchEtcEffectUnitWidget::setDspNumberWithoutSend(int number)
{
    // Only numbers the list and the keyboard know are taken; anything else would store
    // (and mirror) a value no DSP answers to.
    if (number < 0 || number > DSP_NUMBER_MAX || number >= m_ui->dspSetup->count())
        return;
    const bool selecting = property(EFFECT_UNIT_SELECTING_PROPERTY).toBool();
    std::optional<UndoLock> noUndo;
    if (!selecting)
        noUndo.emplace(this);
    SendSuppression quiet(container());
    QScopedValueRollback<bool> settingNumber(m_isSettingDspNumber, true);
    m_ui->dspSetup->setCurrentIndex(number);
}

void PatchEtcEffectUnitWidget::setDspLineWithoutSend(bool on)
{
    UndoLock noUndo(this);
    SendSuppression quiet(container());
    m_ui->lineSelect->setOnOff(on);
}

void PatchEtcEffectUnitWidget::updateDspSelectorButtonText()
{
    const int number = m_ui->dspSetup->currentIndex();
    MemType memType = PS::MemTypeNone;
    int area = 0;
    // Without a current item the button keeps what it showed.
    if (!dspNumberToMemTypeAndArea(number, memType, area))
        return;
    if (number == 0) {
        m_ui->dspSelect->setText(QStringLiteral("ton"));
        return;
    }
    const QPair<QString, QString> text =
        kyv::ped::gui::EditDataSelector::getDataSelectorButtonText(PS::Dsp, memType, area);
    m_ui->dspSelect->setText(text.first + QLatin1Char('\n') + text.second);
}

void PatchEtcEffectUnitWidget::emitDspChangedSignalIfUndoing(int number)
{
    // Shared by both units: the DSP tab's answer to one unit's request moves the other
    // unit's number too, which must not ask again.
    static bool executing = false;
    if (!EditorPartsUndoBufferItem::isAssigning() || executing)
        return;
    MemType memType = PS::MemTypeNone;
    int area = 0;
    if (!dspNumberToMemTypeAndArea(number, memType, area))
        return;
    QScopedValueRollback<bool> guard(executing, true);
    emit dspSelected(PS::Dsp, memType, area);
}

}  // namespace kyv::ted::gui

#include "moc_patchetceffectunitwidget.cpp"
