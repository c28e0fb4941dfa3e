#include "editors/sampling/samplingsplitunitwidget.h"

#include "ui_samplingsplitunitwidget.h"

#include "editors/sampling/samplingeditorwidget.h"

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartshidden.h"
#include "editor/partssynchronizer.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdataconverter.h"
#include "psdata/sampling.h"

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;

namespace {

// The fine-tune dial runs in half-cent steps over the stored pitch.
QString splitFineToStored(QWidget *part, const QString &)
{
    return QString::number(kyv::ted::data::PsDataConverter::LayerToneOscPitch::toPs(
        static_cast<QAbstractSlider *>(part)->value()));
}

QString splitFineToShown(const QString &stored)
{
    return QString::number(kyv::ted::data::PsDataConverter::LayerToneOscPitch::fromPs(stored.toUInt()));
}

const EditorWidgetBase::ValueConversion splitFine{&splitFineToStored, &splitFineToShown};

// Coarse tune: two octaves either way around the parameter's centre, shown as -24..+24.
const EditorWidgetBase::DialScale &splitCoarseScale()
{
    static const EditorWidgetBase::DialScale scale = [] {
        const int centre = PS::PsUtility::categoryInfo(PS::Sampling)
                               .attribTable[PsId::Sampling::SplitPitchPitchKey.id]
                               .displayOffset;
        return EditorWidgetBase::DialScale{centre - SamplingSplitUnitWidget::CoarseRange,
                                           centre + SamplingSplitUnitWidget::CoarseRange, centre, centre};
    }();
    return scale;
}

}  // namespace
using kyv::ted::data::Sampling;

SamplingSplitUnitWidget::SamplingSplitUnitWidget(int splitNumber, SamplingEditorWidget *editor)
    : EditorWidgetBase(editor)
    , m_ui(std::make_unique<Ui::SamplingSplitUnitWidget>())
    , m_splitNumber(splitNumber)
    , m_editor(editor)
    , m_partnerPan(new EditorPartsHidden(this))
{
    m_ui->setupUi(this);
    m_partnerPan->setObjectName(QStringLiteral("partnerPan"));
    m_partnerPan->hide();
    connect(m_ui->goToPoints, &QPushButton::clicked, this, &SamplingSplitUnitWidget::pointEditRequired);
}

SamplingSplitUnitWidget::~SamplingSplitUnitWidget() = default;

void SamplingSplitUnitWidget::initialize()
{
    const Block block{static_cast<unsigned short>(m_splitNumber)};

    setupParts({{.part = m_ui->coarse,
                 .id = PsId::Sampling::SplitPitchPitchKey,
                 .block = block,
                 .scale = &splitCoarseScale()}});

    // Fine tune: the dial runs in half-cent steps, stored through the pitch converter. Its
    // range is set here rather than in its row: a row's scale or range puts the dial at its
    // centre, where this one stays at the position the parameter's default gave it until
    // the stored value is shown, and an edit before that starts from there.
    setupParts({{.part = m_ui->fine,
                 .id = PsId::Sampling::SplitPitchPitchCent,
                 .block = block,
                 .conversion = &splitFine}});
    m_ui->fine->setDisplayOffset(FineCentre);
    m_ui->fine->setMinimum(0);
    m_ui->fine->setMaximum(FineMaximum);
    m_ui->fine->setDefaultValue(FineCentre);
    m_ui->fine->updateMoveRange();

    setupParts({
        {m_ui->volume, PsId::Sampling::SplitVolume, block, 0},
        {m_ui->pan, PsId::Sampling::SplitPan, block, 0},
        {m_ui->cutoff, PsId::Sampling::SplitCutoff, block, 0},
        {m_ui->touchSense, PsId::Sampling::SplitTouchSense, block, 0},
        {m_ui->keyFollow, PsId::Sampling::SplitKeyFollow, block, 0},
        {m_ui->keyFollowBase, PsId::Sampling::SplitKeyFollowBase, block, 0},
        {m_ui->keyRangeLow, PsId::Sampling::SplitKeyRangeLow, block, 0},
        {m_ui->keyRangeHigh, PsId::Sampling::SplitKeyRangeHigh, block, 0},
        {m_ui->originalKey, PsId::Sampling::SplitOriginalKey, block, 0},
        {m_ui->pitchEnvDepth, PsId::Sampling::SplitPitchEnvelopeDepth, block, 0},
        {m_ui->pitchEnvInitLevel, PsId::Sampling::SplitPitchEnvelopeInitLevel, block, 0},
        {m_ui->pitchEnvAttackTime, PsId::Sampling::SplitPitchEnvelopeAttackTime, block, 0},
        {m_ui->pitchEnvReleaseTime, PsId::Sampling::SplitPitchEnvelopeReleaseTime, block, 0},
        {m_ui->pitchEnvReleaseLevel, PsId::Sampling::SplitPitchEnvelopeReleaseLevel, block, 0},
        {m_ui->ampEnvInitLevel, PsId::Sampling::SplitAmpEnvelopeInitLevel, block, 0},
        {m_ui->ampEnvAttackTime, PsId::Sampling::SplitAmpEnvelopeAttackTime, block, 0},
        {m_ui->ampEnvAttackLevel, PsId::Sampling::SplitAmpEnvelopeAttackLevel, block, 0},
        {m_ui->ampEnvDecayTime, PsId::Sampling::SplitAmpEnvelopeDecayTime, block, 0},
        {m_ui->ampEnvSustainLevel, PsId::Sampling::SplitAmpEnvelopeSustainLevel, block, 0},
        {m_ui->ampEnvReleaseTime1, PsId::Sampling::SplitAmpEnvelopeRelease1Time, block, 0},
        {m_ui->ampEnvReleaseLevel1, PsId::Sampling::SplitAmpEnvelopeRelease1Level, block, 0},
        {m_ui->ampEnvReleaseTime2, PsId::Sampling::SplitAmpEnvelopeRelease2Time, block, 0},
        {m_ui->ampEnvReleaseLevel2, PsId::Sampling::SplitAmpEnvelopeRelease2Level, block, 0},
    });

    // Sync button n of the page links the controls of split n with the other linked splits.
    const QList<EditorPartsMixin *> controls = parts();
    if (PartsSynchronizer *sync = synchronizer())
        sync->registerPartsList(controls, QString::number(m_splitNumber), true);

    // Not linked: the synchronizer copies by parameter, and this one belongs to the partner.
    setupParts(m_partnerPan, PsId::Sampling::SplitPan, {static_cast<unsigned short>(getPartnerSplitNumber())},
               0);
}

bool SamplingSplitUnitWidget::isStereoTone() const
{
    return container() && container()->getDataAsPsValue(PsId::Sampling::LooperChannel.id, {}, 0) != 0;
}

void SamplingSplitUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    if (part == m_ui->pan && isStereoTone()) {
        int left = 0;
        int right = 0;
        Sampling::stereoSplitUiPanValueToLRPan(m_ui->pan->value(), left, right);
        const unsigned short leftSplit =
            static_cast<unsigned short>(amILch() ? m_splitNumber : getPartnerSplitNumber());
        const unsigned short rightSplit =
            static_cast<unsigned short>(amILch() ? getPartnerSplitNumber() : m_splitNumber);
        // Counts as the store of this request, as the base's would.
        EditorWidgetBase::setPsDataValueFromParts(nullptr, QString());
        container()->setData(unsigned(left), PsId::Sampling::SplitPan.id, {leftSplit}, 0, true);
        container()->setData(unsigned(right), PsId::Sampling::SplitPan.id, {rightSplit}, 0, true);
        return;
    }
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

void SamplingSplitUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part == m_ui->pan && isStereoTone()) {
        const int own = int(container()->getDataAsPsValue(PsId::Sampling::SplitPan.id,
                                                          {static_cast<unsigned short>(m_splitNumber)}, 0));
        const int partner = int(container()->getDataAsPsValue(
            PsId::Sampling::SplitPan.id, {static_cast<unsigned short>(getPartnerSplitNumber())}, 0));
        m_ui->pan->setValue(Sampling::stereoPanToMonoPan(own, partner));
        return;
    }
    EditorWidgetBase::reloadWidget(part);
}

QList<EditorPartsMixin *> SamplingSplitUnitWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    // The partner first: undo restores it before the pan dial is shown again.
    if (part == m_ui->pan && isStereoTone())
        return {m_partnerPan, part};
    return EditorWidgetBase::getLinkagePartsListForUndo(part);
}

void SamplingSplitUnitWidget::partsToDefault(EditorPartsMixin *part)
{
    // The centre on mono and stereo tones alike; the change writes the pan pair.
    if (part == m_ui->pan) {
        m_ui->pan->setValue(PanCentre);
        return;
    }
    EditorWidgetBase::partsToDefault(part);
}

void SamplingSplitUnitWidget::setSplitPoint(SplitPointType::E, double) { }

void SamplingSplitUnitWidget::setStereoOrMono(bool stereo)
{
    m_stereo = stereo;
}

}  // namespace kyv::ted::gui

#include "moc_samplingsplitunitwidget.cpp"
