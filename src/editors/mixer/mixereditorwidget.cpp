/*
 * Builds the mixer page: one shared synchronizer, sixteen part strips in one row, the external and
 * master strips in another, and the effect unit in its own tab. Each row is laid out before its
 * strips so every strip is made in its final parent. A row's minimum size is fixed once its strips
 * are in, and equalizeStripSizes then widens every strip to a common minimum and raises the rows
 * again. Signals for part 1 and parts 1 to 4 are relayed through the page, and a watch on the
 * master line select reruns the DSP line sharing.
 */
#include "editors/mixer/mixereditorwidget.h"

#include "ui_mixereditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editors/mixer/mixerextunitwidget.h"
#include "editors/mixer/mixeritemlists.h"
#include "editors/mixer/mixermasterunitwidget.h"
#include "editors/mixer/mixerpartssynchronizer.h"
#include "editors/mixer/mixerpartunitwidget.h"
#include "editors/performance/patchetceffectunitwidget.h"
#include "psdata/psdatacontainer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;

// Parts 0 to 15 are built. Only part 0 gets the tone and DSP line wiring, and only parts 0 to 3
// get the parts 1 to 4 relay.
constexpr int MIXER_PAGE_PARTS = 16;

// Lays out `holder` as a row of strips above a stretch and returns the row, into which
// the strips are made where they stay (see UnitsMadeIn). The row keeps the strips'
// minimum size once they are in it (see mixerPageFixStripRow).
QWidget *mixerPageStripRow(QWidget *holder)
{
    auto *rowWidget = new QWidget(holder);
    auto *row = new QHBoxLayout(rowWidget);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    // The Fixed policy holds the row at its hint, so the spacer below takes any spare height
    // instead of the strips.
    rowWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // A widget holds only one layout, so the form's layout is deleted first or the new column
    // would not install.
    delete holder->layout();
    auto *column = new QVBoxLayout(holder);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rowWidget);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return rowWidget;
}

void mixerPageFixStripRow(QWidget *rowWidget)
{
    // Resizing to the hint and making it the minimum stops the parent layout from squeezing the
    // strips.
    rowWidget->resize(rowWidget->minimumSizeHint());
    rowWidget->setMinimumSize(rowWidget->minimumSizeHint());
}

}  // namespace

MixerEditorWidget::MixerEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::MixerEditorWidget>())
{
    m_ui->setupUi(this);
}

MixerEditorWidget::~MixerEditorWidget() = default;

void MixerEditorWidget::initialize()
{
    // Every unit attached below shares the one synchronizer.
    setSynchronizer(new MixerPartsSynchronizer(container(), this));

    // The order matters: equalizeStripSizes measures the first part strip and the ext and master
    // strips, so both rows must be built first.
    buildPartStrips();
    buildExtAndMasterStrips();
    equalizeStripSizes();
    buildEffectTab();

    // The transparent 1x16 pixmap and the matching icon size give tab 0 an icon that draws
    // nothing.
    QPixmap spacer(1, 16);
    spacer.fill(Qt::transparent);
    m_ui->tabWidget->setTabIcon(0, QIcon(spacer));
    m_ui->tabWidget->setIconSize(spacer.size());

    // Only the master line select is watched here; each part strip watches its own part's values.
    // Without a container nothing is watched.
    if (data::PsDataContainer *c = container())
        c->watch({PatchId::SgMasterLineSelect}, Block{}, this,
                 [this, c](const data::PsDataContainer::Change &) { onMasterLineSelectChanged(c); });
}

void MixerEditorWidget::buildPartStrips()
{
    // Made in the row that holds them under the panel style: a strip moved there once
    // finished would be re-styled whole.
    QWidget *rowWidget = mixerPageStripRow(m_ui->partWidget);
    const UnitsMadeIn inRow(this, rowWidget);
    for (int part = 0; part < MIXER_PAGE_PARTS; ++part) {
        auto *unit = new MixerPartUnitWidget(part, this);
        initializeSubUnit(unit);
        rowWidget->layout()->addWidget(unit);
        m_partUnits.append(unit);
        connect(unit, &MixerPartUnitWidget::allSyncStateChangeRequired, this,
                &MixerEditorWidget::setAllSyncButtonState);
        // Only part 0 carries the tone and DSP line signals, in both directions.
        if (part == 0) {
            connect(unit, &MixerPartUnitWidget::part1ToneSent, this, &MixerEditorWidget::part1ToneSent);
            connect(unit, &MixerPartUnitWidget::dspStateChangedForTone, this,
                    &MixerEditorWidget::dspStateChangedForTone);
            connect(this, &MixerEditorWidget::part1ToneAreaChangedFromExternal, unit,
                    &MixerPartUnitWidget::setPart1ToneAreaWithoutSend);
            connect(this, &MixerEditorWidget::part1DspLineChangedFromExternal, unit,
                    &MixerPartUnitWidget::setPart1DspLineWithoutSend);
        }
        // Parts 0 to 3 relay their own changes out and take changes from outside without sending.
        if (part <= 3) {
            connect(unit, &MixerPartUnitWidget::part1234Changed, this,
                    &MixerEditorWidget::part1234ChangedFromInternal);
            connect(this, &MixerEditorWidget::part1234ChangedFromExternal, unit,
                    &MixerPartUnitWidget::setPart1234DataWithoutSend);
        }
    }
    // The row is fixed only after all sixteen strips are in, so its minimum covers them all.
    mixerPageFixStripRow(rowWidget);
}

void MixerEditorWidget::buildExtAndMasterStrips()
{
    QWidget *rowWidget = mixerPageStripRow(m_ui->masterextWidget);
    m_extUnit = new MixerExtUnitWidget(rowWidget);
    m_masterUnit = new MixerMasterUnitWidget(rowWidget);
    initializeSubUnit(m_extUnit);
    initializeSubUnit(m_masterUnit);
    rowWidget->layout()->addWidget(m_extUnit);
    rowWidget->layout()->addWidget(m_masterUnit);
    mixerPageFixStripRow(rowWidget);
}

void MixerEditorWidget::equalizeStripSizes()
{
    // With no part strips there is nothing to measure, and the sizes stay as built.
    if (m_partUnits.isEmpty())
        return;
    QSize largest;
    // The first part strip is measured for all sixteen. Width and height are maximized separately,
    // so 80x300 and 90x250 give 90x300.
    for (const QWidget *measured : {static_cast<QWidget *>(m_partUnits.first()), static_cast<QWidget *>(m_masterUnit),
                                    static_cast<QWidget *>(m_extUnit)})
        largest = largest.expandedTo(measured->minimumSize());
    QList<QWidget *> strips{m_extUnit, m_masterUnit};
    for (MixerPartUnitWidget *unit : m_partUnits)
        strips.append(unit);
    for (QWidget *strip : strips) {
        strip->setMinimumWidth(largest.width());
        strip->setMinimumHeight(largest.height());
    }
    // The rows fixed their minimum before the strips grew: they take the new one.
    for (QWidget *strip : strips) {
        // Several strips share a row, so a row is raised more than once; expandedTo never shrinks
        // it.
        QWidget *row = strip->parentWidget();
        if (row && row->layout()) {
            row->setMinimumSize(row->layout()->minimumSize());
            row->resize(row->size().expandedTo(row->minimumSize()));
        }
    }
}

void MixerEditorWidget::buildEffectTab()
{
    // Made in its tab, as the strips are made in their rows.
    m_effectUnit = new PatchEtcEffectUnitWidget(m_ui->effect);
    initializeSubUnit(m_effectUnit);
    // The form's layout is replaced, as in mixerPageStripRow.
    delete m_ui->effect->layout();
    auto *grid = new QGridLayout(m_ui->effect);
    grid->addWidget(m_effectUnit, 0, 0);
    // An expanding filler in the cell diagonal from the unit pushes the unit to the top-left
    // corner at its own size.
    auto *filler = new QWidget(m_ui->effect);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(filler, 1, 1);
}

void MixerEditorWidget::reloadListItems_Substance()
{
    installMixerItemListsIfMissing();
}

QList<PartsSyncButton *> MixerEditorWidget::syncButtons() const
{
    QList<PartsSyncButton *> buttons;
    // There is one button per part strip, in part order.
    for (const MixerPartUnitWidget *unit : m_partUnits)
        buttons.append(unit->syncButton());
    return buttons;
}

void MixerEditorWidget::setDetachedWindowVisibles(bool visible)
{
    m_ui->tabWidget->setDetachedWindowVisibles(visible);
    EditorWidgetBase::setDetachedWindowVisibles(visible);
}

void MixerEditorWidget::onMasterLineSelectChanged(data::PsDataContainer *c)
{
    // The tone's DSP state is on only when both the master line and part 0's line are selected.
    const bool masterOn = c->getDataAsPsValue(PatchId::SgMasterLineSelect.id, {}, 0) != 0;
    const bool part1On = c->getDataAsPsValue(PatchId::SgPartLineSelect.id, {0}, 0) != 0;
    emit dspStateChangedForTone(masterOn && part1On);

    // The first part on the line sets the shared values: the keyboard hears them again,
    // the other parts on the line take them quietly.
    QHash<unsigned int, unsigned int> shared;
    // Parts are scanned in order, so the lowest-numbered part on the line is the source. With no
    // part on the line nothing is written.
    for (int part = 0; part < MIXER_PAGE_PARTS; ++part) {
        const Block partBlock{static_cast<unsigned short>(part)};
        if (c->getDataAsPsValue(PatchId::SgPartLineSelect.id, partBlock, 0) == 0)
            continue;
        const bool first = shared.isEmpty();
        for (unsigned int linked : MixerPartUnitWidget::dspOnOffLinkTargetIdList) {
            if (first) {
                const unsigned int value = c->getDataAsPsValue(linked, partBlock, 0);
                shared.insert(linked, value);
                c->setData(value, linked, partBlock, 0, true);
            } else {
                // The other parts take the stored values without sending. Their strips are
                // reloaded, since the change came from no control of theirs.
                c->setData(shared.value(linked), linked, partBlock, 0, false);
                // The bounds check keeps an index past the built strips from being used.
                if (part < m_partUnits.size())
                    m_partUnits.at(part)->reloadWidgetByPsId(linked);
            }
        }
    }
}

ZQ_REGISTER_EDITOR_PAGE(MixerEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_mixereditorwidget.cpp"
