/*
 * Lays out sixteen part MIDI units in a grid. initialize() makes each unit and sets it up as a
 * sub-unit, while the constructor builds nothing.
 */
#include "editors/performance/patchetcmidiunitcontainerwidget.h"

#include "editors/performance/patchetcmidiunitwidget.h"

#include <QGridLayout>

namespace kyv::ted::gui {

namespace {
constexpr int MIDI_UNIT_CONTAINER_PARTS = PatchEtcMidiUnitContainerWidget::PartCount;
constexpr int MIDI_UNIT_CONTAINER_COLUMNS = 8;
}  // namespace

PatchEtcMidiUnitContainerWidget::PatchEtcMidiUnitContainerWidget(QWidget *parent)
    : EditorWidgetBase(parent)
{
}

PatchEtcMidiUnitContainerWidget::~PatchEtcMidiUnitContainerWidget() = default;

void PatchEtcMidiUnitContainerWidget::initialize()
{
    auto *grid = new QGridLayout(this);
    for (int part = 0; part < MIDI_UNIT_CONTAINER_PARTS; ++part) {
        auto *unit = new PatchEtcMidiUnitWidget(part, this);
        initializeSubUnit(unit);
        // The row is part / 8 and the column is part % 8, so part index 9, shown as Part 10, lands
        // in row 1, column 1.
        grid->addWidget(unit, part / MIDI_UNIT_CONTAINER_COLUMNS, part % MIDI_UNIT_CONTAINER_COLUMNS);
    }
}

}  // namespace kyv::ted::gui

#include "moc_patchetcmidiunitcontainerwidget.cpp"
