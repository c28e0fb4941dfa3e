/*
 * Binds the controller tab's widgets to the performance's knob targets, pedal assignment and touch
 * settings, then drops the last entry of the pedal list once binding has filled it.
 */
#include "editors/performance/patchetccontrollerunitwidget.h"

#include "ui_patchetccontrollerunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorscopedguards.h"

namespace kyv::ted::gui {

namespace {
namespace PatchId = kyv::PsId::Patch;
}

PatchEtcControllerUnitWidget::PatchEtcControllerUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchEtcControllerUnitWidget>())
{
    m_ui->setupUi(this);
}

PatchEtcControllerUnitWidget::~PatchEtcControllerUnitWidget() = default;

void PatchEtcControllerUnitWidget::initialize()
{
    // All four knob targets use one parameter id and differ only by block: knob 1 writes block 0
    // and knob 4 writes block 3.
    setupParts({
        {m_ui->knob1Target, PatchId::EtcKnobParam, {0}, 0},
        {m_ui->knob2Target, PatchId::EtcKnobParam, {1}, 0},
        {m_ui->knob3Target, PatchId::EtcKnobParam, {2}, 0},
        {m_ui->knob4Target, PatchId::EtcKnobParam, {3}, 0},
        {m_ui->pedalAssign, PatchId::EtcPedal, {}, 0},
        {m_ui->touchCurveType, PatchId::EtcTouchCurve, {}, 0},
        {m_ui->touchOffVelocity, PatchId::EtcTouchOffVelocity, {}, 0},
    });
    // The pedal's last function (the rotary speaker's speed) is not offered here.
    // Shortening the list is no edit.
    ContainerLock lock(container());
    // This runs after setupParts has filled the list, and the count check turns an empty list into
    // a no-op instead of removing index -1.
    if (m_ui->pedalAssign->count() > 0)
        m_ui->pedalAssign->removeItem(m_ui->pedalAssign->count() - 1);
}

}  // namespace kyv::ted::gui

#include "moc_patchetccontrollerunitwidget.cpp"
