/*
 * Page for a performance's multi-function keys: an enable switch, a lowest-key box and 25 key unit
 * widgets laid out in a grid inside the page's own scroll area. initialize() binds the two parts,
 * creates the units and wires them: keyboardConnected goes to every unit, and each unit's
 * targetChanged, like any stored change of the lowest key, re-runs the phrase stop-key assignment.
 * That assignment does nothing until initialize() has created all 25 units. showEvent and
 * eventFilter track the nearest enclosing QScrollArea and resize the key area, so that either the
 * page scrolls or the keys scroll, but not both.
 */
#include "editors/performance/patchmultifunctionkeybasewidget.h"

#include "ui_patchmultifunctionkeybasewidget.h"

#include "catalogue/psids.h"
#include "editor/editorscopedguards.h"
#include "editors/performance/patchmultifunctionkeyindex1delegate.h"
#include "editors/performance/patchmultifunctionkeyindex2delegate.h"
#include "editors/performance/patchmultifunctionkeyindex3delegate.h"
#include "editors/performance/patchmultifunctionkeytargets.h"
#include "editors/performance/patchmultifunctionkeyunitwidget.h"
#include "psdata/midinotename.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/sharedstyle.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QScrollArea>

#include <climits>

namespace kyv::ted::gui {

namespace {

namespace MfPagePS = kyv::vyro::sysex::PS;

constexpr int MF_PAGE_COLUMNS = 5;
// Units that can start phrase 1 (0-10) and phrase 2 (12-22), and each phrase's stop key.
constexpr int MF_PAGE_PHRASE1_LAST_UNIT = 10;
constexpr int MF_PAGE_PHRASE1_STOP_UNIT = 11;
constexpr int MF_PAGE_PHRASE2_FIRST_UNIT = 12;
constexpr int MF_PAGE_PHRASE2_LAST_UNIT = 22;
constexpr int MF_PAGE_PHRASE2_STOP_UNIT = 23;

}  // namespace

PatchMultiFunctionKeyBaseWidget::PatchMultiFunctionKeyBaseWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchMultiFunctionKeyBaseWidget>())
{
    m_ui->setupUi(this);
    // Four-character note names line up only in a fixed-pitch font.
    QFont noteFont = kyv::vyro::gui::fixedPitchFont();
    // Only the lowest-key box gets the fixed-pitch font; the key units keep their own.
    m_ui->keyRangeLow->setWidgetFont(noteFont);
}

PatchMultiFunctionKeyBaseWidget::~PatchMultiFunctionKeyBaseWidget() = default;

void PatchMultiFunctionKeyBaseWidget::reloadListItems_Substance()
{
    // Reloading installs into the process-wide table instance, the one assignItemListToParts reads
    // from.
    installItemLists(kyv::ted::data::PsItemStringTable::s_instance);
}

void PatchMultiFunctionKeyBaseWidget::installItemLists(kyv::ted::data::PsItemStringTable &table)
{
    // Each assign replaces whatever list or delegate the parameter had before, so calling this
    // again is harmless.
    table.assign({MfPagePS::Patch, PsId::Patch::EtcMultifunckeyKeysettingTarget},
                 PatchMultiFunctionKeyTargets::texts());
    table.assign({MfPagePS::Patch, PsId::Patch::EtcMultifunckeyLowkey}, kyv::ted::data::MidiNoteName::get());
    table.assignDelegate({MfPagePS::Patch, PsId::Patch::EtcMultifunckeyKeysettingIndex1},
                         new PatchMultiFunctionKeyIndex1Delegate);
    table.assignDelegate({MfPagePS::Patch, PsId::Patch::EtcMultifunckeyKeysettingIndex2},
                         new PatchMultiFunctionKeyIndex2Delegate);
    table.assignDelegate({MfPagePS::Patch, PsId::Patch::EtcMultifunckeyKeysettingIndex3},
                         new PatchMultiFunctionKeyIndex3Delegate);
}

void PatchMultiFunctionKeyBaseWidget::assignItemListToParts(EditorPartsMixin *part)
{
    // Only the lowest-key box takes the shortened list; mid(72, 25) leaves notes 72-96, so box
    // index 0 is note 72 and index 24 is note 96.
    if (part->asWidget() != m_ui->keyRangeLow) {
        EditorWidgetBase::assignItemListToParts(part);
        return;
    }
    // The names stay the values, so a stored name still converts to its note number.
    part->assignItemList(kyv::ted::data::PsItemStringTable::s_instance
                             .getList({category(), PsId::Patch::EtcMultifunckeyLowkey})
                             .mid(FirstKeyNote, KeyCount));
}

void PatchMultiFunctionKeyBaseWidget::initialize()
{
    setupParts({
        {m_ui->enable, PsId::Patch::EtcMultifunckeyEnable, {}, 0},
        {m_ui->keyRangeLow, PsId::Patch::EtcMultifunckeyLowkey, {}, 0},
    });
    {
        // Showing the first key is no choice of the user's; the page's reload shows
        // the stored one.
        ContainerLock lock(container());
        m_ui->keyRangeLow->setCurrentIndex(0);
    }

    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    for (int i = 0; i < KeyCount; ++i) {
        auto *unit = new PatchMultiFunctionKeyUnitWidget(i, this);
        initializeSubUnit(unit);
        // Units fill the grid row by row: unit 12 sits at row 2, column 2, and unit 24 at row 4,
        // column 4.
        layout->addWidget(unit, i / MF_PAGE_COLUMNS, i % MF_PAGE_COLUMNS);
        // A unit's position in m_keyUnits equals its unit number, which assignPhraseOffToKeyUnit
        // relies on when it addresses units 11 and 23.
        m_keyUnits.append(unit);
        connect(this, &PatchMultiFunctionKeyBaseWidget::keyboardConnected, unit,
                &PatchMultiFunctionKeyUnitWidget::updateByKeyboardInfo);
        // Changing any unit's target re-evaluates both stop keys.
        connect(unit, &PatchMultiFunctionKeyUnitWidget::targetChanged, this,
                &PatchMultiFunctionKeyBaseWidget::assignPhraseOffToKeyUnit);
    }
    // Fixing the grid at its minimum size hint keeps its size constant, so
    // fitKeysToEnclosingScroll can use keys->size() as the room all keys need.
    grid->setMinimumSize(grid->minimumSizeHint());
    grid->setMaximumSize(grid->minimumSizeHint());
    m_ui->unitBase->setWidget(grid);

    // The lowest key decides which keys stop a phrase.
    if (container())
        container()->watch(
            m_ui->keyRangeLow->address(), this,
            [this](const kyv::ted::data::PsDataContainer::Change &) { assignPhraseOffToKeyUnit(); });
}

void PatchMultiFunctionKeyBaseWidget::showEvent(QShowEvent *event)
{
    EditorWidgetBase::showEvent(event);
    // Walks up from the key area's parent to the nearest QScrollArea ancestor; it stays null on a
    // page that is not inside one.
    QScrollArea *enclosing = nullptr;
    for (QWidget *w = m_ui->unitBase->parentWidget(); w && !enclosing; w = w->parentWidget())
        enclosing = qobject_cast<QScrollArea *>(w);
    // When the enclosing area changes, the viewport filter moves to the new area, and the measured
    // need is dropped because it belongs to the old one. m_enclosingScroll is a QPointer, so an
    // old area that has been destroyed reads null and is skipped.
    if (enclosing != m_enclosingScroll) {
        if (m_enclosingScroll)
            m_enclosingScroll->viewport()->removeEventFilter(this);
        m_enclosingScroll = enclosing;
        m_needWithKeysScrolling = QSize();
        if (enclosing)
            enclosing->viewport()->installEventFilter(this);
    }
    fitKeysToEnclosingScroll();
}

bool PatchMultiFunctionKeyBaseWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A resized viewport changes the room available, so the split of scrolling is decided again;
    // the event still goes to the base class and is not consumed.
    if (m_enclosingScroll && watched == m_enclosingScroll->viewport() && event->type() == QEvent::Resize)
        fitKeysToEnclosingScroll();
    return EditorWidgetBase::eventFilter(watched, event);
}

void PatchMultiFunctionKeyBaseWidget::fitKeysToEnclosingScroll()
{
    QScrollArea *area = m_ui->unitBase;
    const QWidget *keys = area->widget();
    // Does nothing until the grid exists, an enclosing area with contents is known and the page is
    // visible.
    if (!keys || !m_enclosingScroll || !m_enclosingScroll->widget() || !isVisible())
        return;
    // A null minimum size means the key area is currently allowed to shrink and scroll on its own;
    // only in that state is the enclosing contents' need measured, since a grown key area would
    // inflate it.
    const bool keysScrollInTheirArea = area->minimumSize().isNull();
    if (keysScrollInTheirArea)
        m_needWithKeysScrolling = m_enclosingScroll->widget()->minimumSizeHint();
    const QSize room = m_enclosingScroll->maximumViewportSize();
    // An invalid need, never measured or reset on a change of area, counts as not scrolling.
    // Otherwise the page scrolls when the need exceeds the room in either dimension.
    const bool pageScrolls = m_needWithKeysScrolling.isValid() &&
        (m_needWithKeysScrolling.width() > room.width() || m_needWithKeysScrolling.height() > room.height());
    const int frame = 2 * area->frameWidth();
    // If the page scrolls, the key area grows to the whole grid plus its frame on both sides, so
    // its own bars disappear; with a 500x400 grid and a 1-pixel frame it becomes 502x402.
    // Otherwise (0, 0) lets it shrink and scroll the keys itself.
    const QSize whole = pageScrolls ? keys->size() + QSize(frame, frame) : QSize(0, 0);
    if (area->minimumSize() != whole)
        area->setMinimumSize(whole);
}

void PatchMultiFunctionKeyBaseWidget::assignPhraseOffToKeyUnit()
{
    // Returns until initialize() has built all 25 units, so the at() calls below stay in range.
    if (!container() || m_keyUnits.size() != KeyCount)
        return;
    // Signed: a stored lowest key below the first key note leaves room for every phrase.
    const int low =
        int(qMin(container()->getDataAsPsValue(getPsKeyFromParts(m_ui->keyRangeLow)), uint(INT_MAX)));
    // Distance of the lowest key from note 72: 80 gives 8, which is within both phrase ranges; 90
    // gives 18, which is past unit 10, so phrase 1 gets no stop key while phrase 2 still can; 60
    // gives -12, which passes both.
    const int offset = low - FirstKeyNote;
    // True when any unit in the inclusive range first..last currently has the given target.
    const auto anyTargets = [this](int first, int last, unsigned int target) {
        for (int i = first; i <= last; ++i)
            if (m_keyUnits.at(i)->currentTarget() == target)
                return true;
        return false;
    };
    const bool stop1 = offset <= MF_PAGE_PHRASE1_LAST_UNIT &&
        anyTargets(0, MF_PAGE_PHRASE1_LAST_UNIT, PatchMultiFunctionKeyTargets::Phrase1);
    // Also called with false, so unit 11 gives up its stop role once no unit 0-10 holds Phrase1 or
    // the lowest key leaves no room for it.
    m_keyUnits.at(MF_PAGE_PHRASE1_STOP_UNIT)->assignPhraseOff(stop1);
    const bool stop2 = offset <= MF_PAGE_PHRASE2_LAST_UNIT &&
        anyTargets(MF_PAGE_PHRASE2_FIRST_UNIT, MF_PAGE_PHRASE2_LAST_UNIT,
                   PatchMultiFunctionKeyTargets::Phrase2);
    m_keyUnits.at(MF_PAGE_PHRASE2_STOP_UNIT)->assignPhraseOff(stop2);
}

}  // namespace kyv::ted::gui

#include "moc_patchmultifunctionkeybasewidget.cpp"
