#include "editors/sampling/samplingsplitwaveparamunitwidget.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorscopedguards.h"
#include "psdata/psdatacontainer.h"
#include "psdata/sampling.h"
#include "ui/waitingnotifierwindow.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::comm::KeyboardCommunicatorTed;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::Sampling;

SamplingSplitWaveParamUnitWidget::SamplingSplitWaveParamUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
{
}

SamplingSplitWaveParamUnitWidget::~SamplingSplitWaveParamUnitWidget() = default;

void SamplingSplitWaveParamUnitWidget::initialize()
{
    m_startPart = setupPointWidget(PsId::WaveParam::StartPointsPoint);
    m_startPart->setObjectName(QStringLiteral("startPoint"));
    m_loopPart = setupPointWidget(PsId::WaveParam::LoopPointsTop);
    m_loopPart->setObjectName(QStringLiteral("loopPoint"));
    m_endPart = setupPointWidget(PsId::WaveParam::LoopPointsEnd);
    m_endPart->setObjectName(QStringLiteral("endPoint"));
    // The three points of the first block, each moving its dial and the split view.
    if (PsDataContainer *c = container()) {
        const struct {
            PS::ParamId id;
            SplitPointType::E type;
        } points[] = {
            {PsId::WaveParam::StartPointsPoint, SplitPointType::Start},
            {PsId::WaveParam::LoopPointsTop, SplitPointType::Loop},
            {PsId::WaveParam::LoopPointsEnd, SplitPointType::End},
        };
        for (const auto &point : points)
            c->watch(
                kyv::ted::data::PsAddress(point.id.category, point.id.id, {0}, 0), this,
                [this, c, type = point.type](const PsDataContainer::Change &) { onPointChanged(c, type); });
    }
}

EditorPartsDial2 *SamplingSplitWaveParamUnitWidget::setupPointWidget(PS::ParamId id)
{
    // The dial runs in the view's own units, 0 to DialMaximum, whatever the point's range.
    static const DialRange pointRange{0, DialMaximum, 0};
    auto *dial = new EditorPartsDial2(this);
    setupParts({{.part = dial, .id = id, .block = {0}, .range = &pointRange}});
    dial->setWheelStep(WheelStep);
    dial->updateMoveRange();
    m_pointWidgets.insert(dial);
    return dial;
}

bool SamplingSplitWaveParamUnitWidget::isPointPart(const QWidget *part) const
{
    return part && m_pointWidgets.contains(const_cast<QWidget *>(part));
}

bool SamplingSplitWaveParamUnitWidget::isLoopPart(const QWidget *part) const
{
    return part && part == m_loopPart;
}

EditorPartsDial2 *SamplingSplitWaveParamUnitWidget::pointPart(SplitPointType::E type) const
{
    switch (type) {
    case SplitPointType::Start:
        return m_startPart;
    case SplitPointType::Loop:
        return m_loopPart;
    case SplitPointType::End:
        return m_endPart;
    }
    return nullptr;
}

unsigned SamplingSplitWaveParamUnitWidget::splitNumber() const
{
    return container() ? unsigned(std::max(0, container()->number())) % 5 : 0;
}

bool SamplingSplitWaveParamUnitWidget::waveFormatCheckRequired() const
{
    if (container() && container()->number() > LastWaveCheckedSet)
        return false;
    return m_waveFormatCheck;
}

void SamplingSplitWaveParamUnitWidget::reload()
{
    if (!Sampling::goToBaseAndLoadSampling()) {
        emit communicationErrorOccured();
        return;
    }
    // The wave is loaded once for all three dials.
    QScopedValueRollback<bool> once(m_waveFormatCheck, false);
    EditorWidgetBase::reload();
}

void SamplingSplitWaveParamUnitWidget::showStoredPoint(EditorPartsDial2 *dial)
{
    const unsigned stored = getPsData(dial).toUInt();
    dial->setValueFromString(QString::number(Sampling::calcPoint_PsDataToGui(isLoopPart(dial), stored)));
}

void SamplingSplitWaveParamUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    QWidget *widget = part ? part->asWidget() : nullptr;
    if (!isPointPart(widget)) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    if (waveFormatCheckRequired() && !Sampling::goToBaseAndLoadSampling()) {
        emit communicationErrorOccured();
        return;
    }
    showStoredPoint(static_cast<EditorPartsDial2 *>(widget));
}

bool SamplingSplitWaveParamUnitWidget::setPsDataValueFromPartsWithResult(QWidget *part, QString value)
{
    m_writeRefused = false;
    const bool result = EditorWidgetBase::setPsDataValueFromPartsWithResult(part, value);
    return result && !std::exchange(m_writeRefused, false);
}

void SamplingSplitWaveParamUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    if (!isPointPart(part) || !container()) {
        EditorWidgetBase::setPsDataValueFromParts(part, value);
        return;
    }
    auto *dial = static_cast<EditorPartsDial2 *>(part);
    const bool loop = isLoopPart(part);
    // A point asks the keyboard for the tone's wave before it is written, and reads back
    // what the keyboard kept while the unit shows: one keyboard wait for the whole write,
    // so the windows answer the window system meanwhile and what the user clicks or types
    // during it (a drag's moves included) is refused instead of carried out afterwards.
    std::optional<kyv::vyro::gui::WaitingNotifierWindow> keyboardWait;
    if (waveFormatCheckRequired() || isVisibleTo(parentWidget()))
        keyboardWait.emplace();

    if (waveFormatCheckRequired() && !Sampling::goToBaseAndLoadSampling()) {
        emit communicationErrorOccured();
        // Nothing reached the keyboard: the dial goes back to the point it has.
        m_writeRefused = true;
        ContainerLock lock(container());
        showStoredPoint(dial);
        return;
    }

    const unsigned dialValue = dial->getWidgetValueAsString().toUInt();
    EditorWidgetBase::setPsDataValueFromParts(part, QString::number(Sampling::calcPoint_GuiToPsData(loop, dialValue)));

    // The keyboard may keep another point than the one sent (it snaps points to its
    // wave); while the unit can be seen, show what it kept.
    if (!isVisibleTo(parentWidget()))
        return;
    bool ok = false;
    const unsigned kept = KeyboardCommunicatorTed::instance()->receiveParameter(
        category(), static_cast<unsigned short>(getPsIdFromParts(part)), 0,
        static_cast<unsigned short>(std::max(0, container()->number())), {0}, PS::User, &ok);
    if (!ok)
        return;
    const unsigned keptDialValue = Sampling::calcPoint_PsDataToGui(loop, kept);
    if (keptDialValue == value.toUInt())
        return;
    SendSuppression quiet(container());
    dial->setValueFromString(QString::number(keptDialValue));
}

void SamplingSplitWaveParamUnitWidget::onPointChanged(PsDataContainer *changedContainer,
                                                      SplitPointType::E type)
{
    // A unit given another set since ignores the one it watched first.
    if (m_settingFromExternal || changedContainer != container())
        return;
    EditorPartsDial2 *dial = pointPart(type);
    if (!dial)
        return;
    {
        ContainerLock lock(changedContainer);
        reloadWidget(dial);
    }
    emit pointChanged(splitNumber(), type, dial->value() / scale());
}

void SamplingSplitWaveParamUnitWidget::setStereoOrMono(bool stereo)
{
    PsDataContainer *own = container();
    ContainerLock lock(own);
    m_stereo = stereo;
    if (!own)
        return;
    for (const SplitPointType::E type : {SplitPointType::Start, SplitPointType::Loop, SplitPointType::End})
        onPointChanged(own, type);
}

void SamplingSplitWaveParamUnitWidget::setSplitPointFromExternal(SplitPointType::E type, double value)
{
    EditorPartsDial2 *dial = pointPart(type);
    if (!dial)
        return;
    // The nearest point, a half going up; outside the scale the dial's ends.
    double scaled = std::floor(value * (m_stereo ? StereoScale : MonoScale) + 0.5);
    if (!(scaled >= 0.0))
        scaled = 0.0;
    scaled = std::min(scaled, double(DialMaximum));
    QScopedValueRollback<bool> fromExternal(m_settingFromExternal, true);
    dial->setValueFromString(QString::number(static_cast<int>(scaled)));
}

void SamplingSplitWaveParamUnitWidget::performMouseButtonToSplitPointParts(SplitPointType::E type, bool down)
{
    EditorPartsDial2 *dial = pointPart(type);
    if (!dial)
        return;
    if (down)
        dial->performSliderPress();
    else
        dial->performSliderRelease();
}

ZQ_REGISTER_EDITOR_PAGE(SamplingSplitWaveParamUnitWidget)

}  // namespace kyv::ted::gui

#include "moc_samplingsplitwaveparamunitwidget.cpp"
