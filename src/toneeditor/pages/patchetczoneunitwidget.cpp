/*
 * Edits the performance zones. The container's initialize builds ZoneCount zone units, initializes
 * each as a sub-unit and stacks them in a column. Each zone unit binds its enables, ranges, octave
 * shift and transpose to block {zone} and keeps its key range low at or below high. Its
 * illuminated switches default to 1 in zone 0 and to 0 in every other zone.
 */
#include "toneeditor/pages/patchetczoneunitwidget.h"

#include "ui_patchetczoneunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "psdata/psdatacontainer.h"

#include <QVBoxLayout>

namespace kyv::ted::gui {

namespace {
namespace PS = kyv::vyro::sysex::PS;
}  // namespace

PatchEtcZoneUnitWidget::PatchEtcZoneUnitWidget(int zone, QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchEtcZoneUnitWidget>())
    , m_zone(zone)
{
    m_ui->setupUi(this);
}

PatchEtcZoneUnitWidget::~PatchEtcZoneUnitWidget() = default;

void PatchEtcZoneUnitWidget::initialize()
{
    // Zones are shown one-based: zone 0 is titled "Zone 1".
    m_ui->zoneBase->setTitle(QStringLiteral("Zone ") + QString::number(m_zone + 1));
    using namespace kyv::PsId::Patch;
    const Block block{static_cast<unsigned short>(m_zone)};
    setupParts({
        {m_ui->zoneEnable, EtcZoneZoneEnable, block, 0},
        {m_ui->keyRangeLow, EtcZoneKeyrangeLow, block, 0},
        {m_ui->keyRangeHigh, EtcZoneKeyrangeHi, block, 0},
        {m_ui->bendRangeLow, EtcZoneBendrangeLow, block, 0},
        {m_ui->bendRangeHigh, EtcZoneBendrangeHi, block, 0},
        {m_ui->octaveShift, EtcZoneOctaveshift, block, 0},
        {m_ui->transpose, EtcZoneTranspose, block, 0},
        {m_ui->knob1Enable, EtcZoneKnob1Enable, block, 0},
        {m_ui->knob2Enable, EtcZoneKnob2Enable, block, 0},
        {m_ui->knob3Enable, EtcZoneKnob3Enable, block, 0},
        {m_ui->knob4Enable, EtcZoneKnob4Enable, block, 0},
        {m_ui->wheelEnable, EtcZoneWheelEnable, block, 0},
        {m_ui->bendEnable, EtcZoneBenderEnable, block, 0},
        {m_ui->pedalEnable, EtcZonePedalEnable, block, 0},
        {m_ui->arpeggioEnable, EtcZoneArpeggioEnable, block, 0},
    });
}

void PatchEtcZoneUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    // The dials' own values are compared, whatever text their lists show. A key the
    // other end excludes moves the dial to that end instead; the dial's own request for
    // the moved value is what is stored.
    const int low = m_ui->keyRangeLow->value();
    const int high = m_ui->keyRangeHigh->value();
    // Equal ends are allowed here. Example: with high at 60, moving low to 65 sets it back to 60;
    // that new request has low 60, which is not above high, so it is stored.
    if (part == m_ui->keyRangeLow && low > high) {
        m_ui->keyRangeLow->setValue(high);
        return;
    }
    // The high dial is pulled up to low in the same way.
    if (part == m_ui->keyRangeHigh && high < low) {
        m_ui->keyRangeHigh->setValue(low);
        return;
    }
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

QString PatchEtcZoneUnitWidget::getDefaultValueFromParts(EditorPartsMixin *part)
{
    QWidget *widget = part ? part->asWidget() : nullptr;
    // Only illuminated switches get this default, and only when a container exists. The raw value,
    // 1 for zone 0 and 0 otherwise, is turned into the part's text by the container for this
    // zone's block.
    if (container() && qobject_cast<EditorPartsIlluminatedSwitchButton *>(widget))
        return container()->psValueToString(PS::Patch, getPsIdFromParts(widget), m_zone == 0 ? 1u : 0u,
                                            {static_cast<unsigned short>(m_zone)}, 0);
    return EditorWidgetBase::getDefaultValueFromParts(part);
}

PatchEtcZoneUnitContainerWidget::PatchEtcZoneUnitContainerWidget(QWidget *parent)
    : EditorWidgetBase(parent)
{ }

PatchEtcZoneUnitContainerWidget::~PatchEtcZoneUnitContainerWidget() = default;

void PatchEtcZoneUnitContainerWidget::initialize()
{
    auto *column = new QVBoxLayout(this);
    // m_zoneUnits keeps the units in zone order, so a unit's index equals its zone number.
    for (int zone = 0; zone < ZoneCount; ++zone) {
        auto *unit = new PatchEtcZoneUnitWidget(zone, this);
        initializeSubUnit(unit);
        column->addWidget(unit);
        m_zoneUnits.append(unit);
    }
}

ZQ_REGISTER_EDITOR_PAGE(PatchEtcZoneUnitContainerWidget)

}  // namespace kyv::ted::gui

#include "moc_patchetczoneunitwidget.cpp"
