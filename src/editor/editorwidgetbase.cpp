/*
 * Base of the editor pages and of their sub-units. It binds part widgets to parameter addresses,
 * stores what parts request into the page's parameter container, shows container values back in
 * the parts, and records each edit as an undo step. bindRow connects each part's request signal to
 * setPsDataValueFromPartsBase, configures the part under a container lock, and registers value
 * groups, conversions and a Default context action. A request goes through the synchronizer when
 * that lists the part, and otherwise through setPsDataValueFromParts and storeForPart; previous
 * values are collected before the store and an EditorPartsUndoBufferItem is appended after it.
 * Reload and the other show paths hold the container locked, so the values they set come back as
 * requests that are ignored. Sub-units take the container, root page, undo owner and synchronizer
 * of their page and relay its signals upward.
 */
#include "editor/editorwidgetbase.h"

#include "editor/editorpartsdial.h"
#include "editor/editorpartsilluminatedswitchbutton.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/actionwitheditorparts.h"
#include "editor/editorpartsmixin.h"
#include "editor/editorscopedguards.h"
#include "editor/errorlogform.h"
#include "editor/partssyncbutton.h"
#include "editor/partssynchronizer.h"
#include "editor/simplefader.h"
#include "editor/undobuffer.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/waitingnotifierwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QVariant>

#include <algorithm>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using data::PsAllParameterHandler;
using data::PsDataContainer;

// Dynamic property names on copy and paste actions: the key that names a copy buffer, and the
// pattern copyData searches the container with.
const char *const s_actPropCdKey = "CopyDataKey";
const char *const s_actPropRegEx = "RegExpText";

namespace {

// The signal every part declares and the slot it reaches.
const char *const s_partRequestSignal = "psDataChangeRequired(QString)";
const char *const s_partRequestSlot = "setPsDataValueFromPartsBase(QString)";

}  // namespace

// A page is its own root and undo owner until initializeSubUnit makes it a unit of another page.
EditorWidgetBase::EditorWidgetBase(QWidget *parent)
    : QWidget(parent)
    , m_rootPage(this)
    , m_undoOwner(this)
{ }

EditorWidgetBase::~EditorWidgetBase()
{
    // A unit rebuilt or closed before its page leaves the page's list; a page that goes
    // first lets its units forget it, so neither side reaches the other once it is gone.
    if (m_parentUnit)
        m_parentUnit->m_subUnits.removeAll(this);
    for (EditorWidgetBase *unit : std::as_const(m_subUnits))
        unit->m_parentUnit = nullptr;
}

// --- binding and values ---

void EditorWidgetBase::setupParts(const BindingTable &rows)
{
    // Rows are bound in order; a later row for the same part rebinds it.
    for (const PartBinding &row : rows)
        bindRow(row);
}

void EditorWidgetBase::setupParts(EditorPartsMixin *part, PS::ParamId psId, Block block, int index)
{
    bindRow({part, psId, block, index});
}

void EditorWidgetBase::bindRow(const PartBinding &row)
{
    // A grouped row is either a part with a second part and a pair conversion, or a part with
    // further parts and a shared conversion. A second part without a pair, or further parts
    // without a shared conversion, falls through and binds only the first part.
    if (row.part && ((row.second && row.pair) || (!row.others.isEmpty() && row.shared))) {
        // Rows of one value: the first, then each further part on the same address.
        PartGroup group;
        group.parts.append(row.part);
        if (row.pair) {
            group.parts.append(row.second);
            group.pair = row.pair;
        } else {
            for (EditorPartsMixin *other : row.others)
                if (other)
                    group.parts.append(other);
            group.shared = row.shared;
        }
        // The first part is bound as a plain row: it keeps the row's scale, range and conversion
        // but not its group members, so the recursive call cannot group again.
        PartBinding first = row;
        first.second = nullptr;
        first.pair = nullptr;
        first.others.clear();
        first.shared = nullptr;
        bindRow(first);
        for (qsizetype i = 1; i < group.parts.size(); ++i) {
            // Further parts take only the address and listOptional of the row; a pair's second
            // part also takes secondScale, while members of a shared group take no scale.
            PartBinding further{group.parts.at(i), row.id, row.block, row.index, row.listOptional};
            if (row.pair)
                further.scale = row.secondScale;
            bindRow(further);
        }
        // Registered only after binding, because each bindRow call removes its part's entry from
        // m_groups.
        for (EditorPartsMixin *member : std::as_const(group.parts))
            m_groups.insert(member->asWidget(), group);
        return;
    }
    EditorPartsMixin *const part = row.part;
    const PS::ParamId psId = row.id;
    const Block &block = row.block;
    const int index = row.index;
    if (!part)
        return;
    // Drops only this part's group entry; other members of an earlier group keep theirs.
    m_groups.remove(part->asWidget());
    // A mismatch is only warned about: the part is still bound, and its address takes the page's
    // category, not psId's.
    if (psId.category != category())
        qWarning("%s binds a parameter of category %d on a page of category %d", metaObject()->className(),
                 int(psId.category), int(category()));
    m_parts.append(part);
    part->setOwnerPage(this);
    QWidget *w = part->asWidget();
    // The typed address is the part's identity from here on; its key is made once, here.
    part->bindAddress(data::PsAddress(category(), psId.id, block, uint(index)));

    // The list goes in before the request is connected, so filling it stores nothing.
    assignItemListToParts(part);
    // Parts declare the request signal each in its own class (the mixin is no QObject),
    // so the connection is made through the meta-object and checked: a part class
    // without the signal is named instead of silently never storing.
    const int signalIndex = w->metaObject()->indexOfSignal(s_partRequestSignal);
    // The slot is looked up on EditorWidgetBase itself, so a subclass cannot hide it.
    const int slotIndex = EditorWidgetBase::staticMetaObject.indexOfSlot(s_partRequestSlot);
    // The part counts as unconnected unless the connect below succeeds.
    BoundPart bound{row, false};
    if (signalIndex >= 0 && slotIndex >= 0) {
        // A rebound part is connected once.
        disconnect(w, w->metaObject()->method(signalIndex), this,
                   EditorWidgetBase::staticMetaObject.method(slotIndex));
        bound.connected = bool(connect(w, w->metaObject()->method(signalIndex), this,
                                       EditorWidgetBase::staticMetaObject.method(slotIndex)));
    }
    if (!bound.connected)
        qWarning("%s: part %s (%s) has no signal %s; its changes are not stored", metaObject()->className(),
                 qPrintable(w->objectName()), w->metaObject()->className(), s_partRequestSignal);
    // One record per part: rebinding replaces the record kept for it.
    auto existing = std::find_if(m_boundParts.begin(), m_boundParts.end(),
                                 [part](const BoundPart &b) { return b.row.part == part; });
    if (existing != m_boundParts.end())
        *existing = bound;
    else
        m_boundParts.append(bound);

    {
        // Configuring a part is no edit: a lamp switched to its default here must not
        // overwrite (and send) the value the container holds, nor become an undo step.
        ContainerLock lock(m_container);
        // A special attribute found under the part's full key wins over the parameter's general
        // attribute.
        if (const PS::ParameterAttrib *special = PsDataContainer::specialAttribute(getPsKeyFromParts(w)))
            part->setupByPsAttribute(*special);
        else
            part->setupByPsAttribute(PsGetParameterAttrib(category(), psId.id));
        // A scale replaces the dial's range, display offset and default, and moves the dial to
        // that default.
        if (auto *dial = dynamic_cast<EditorPartsDial *>(w); dial && row.scale) {
            dial->setMinimum(row.scale->minimum);
            dial->setMaximum(row.scale->maximum);
            dial->setDisplayOffset(row.scale->displayOffset);
            dial->setDefaultValue(row.scale->defaultValue);
            dial->setValue(row.scale->defaultValue);
            dial->updateMoveRange();
        }
        // A range moves the dial to its display offset instead of to a default; for example,
        // minimum 0, maximum 127 and display offset 64 set the value to 64. When a row has both a
        // scale and a range, the range is applied second and decides.
        if (auto *dial = dynamic_cast<EditorPartsDial *>(w); dial && row.range) {
            dial->setMinimum(row.range->minimum);
            dial->setMaximum(row.range->maximum);
            dial->setDisplayOffset(row.range->displayOffset);
            dial->setValue(row.range->displayOffset);
            dial->updateMoveRange();
        }
        if (auto *fader = dynamic_cast<SimpleFader *>(w); fader && (row.scale || row.range)) {
            // A fader takes its range, zero and default as one attribute record.
            PS::ParameterAttrib attrib = PsGetParameterAttrib(category(), psId.id);
            if (row.scale) {
                attrib.minValue = row.scale->minimum;
                attrib.maxValue = row.scale->maximum;
                attrib.displayOffset = row.scale->displayOffset;
                attrib.defaultValue = row.scale->defaultValue;
                // With both a scale and a range the fader is set up twice. The second pass keeps
                // the scale's default, because the same attribute record is reused.
                fader->setupByPsAttribute(attrib);
            }
            if (row.range) {
                attrib.minValue = row.range->minimum;
                attrib.maxValue = row.range->maximum;
                attrib.displayOffset = row.range->displayOffset;
                fader->setupByPsAttribute(attrib);
                fader->setValue(quint32(row.range->displayOffset));
            }
        }
    }
    // A rebinding without a conversion drops any conversion the widget had before.
    if (row.conversion)
        m_conversions.insert(w, row.conversion);
    else
        m_conversions.remove(w);

    if (part->defaultable()) {
        // The filler runs only when the menu is first made. The QPointer makes a page destroyed by
        // then add nothing.
        part->addToContextMenu([page = QPointer<EditorWidgetBase>(this), part, w](QMenu *menu) {
            if (!page)
                return;
            auto *action = new ActionWithEditorParts(w);
            action->part = part;
            action->setText(QStringLiteral("Default"));
            connect(action, &QAction::triggered, page, &EditorWidgetBase::partsToDefaultByAction);
            menu->addAction(action);
        });
    }
    // Context menus of bound parts open through the page, which shows nothing for a part whose
    // menu has no actions.
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, &EditorWidgetBase::showPartsContextMenu);
    part->setAppendixContextMenu();
}

void EditorWidgetBase::setupParts(EditorPartsMixin *part, QString key)
{
    // Only the id, block and index come from the key; the category is always the page's.
    uint id = 0;
    uint index = 0;
    Block block;
    if (m_container) {
        m_container->extractPsInfoFromKey(key, id, block, index);
    } else {
        // Without a container, a temporary container of the page's category parses the key.
        PsDataContainer parser(category());
        parser.extractPsInfoFromKey(key, id, block, index);
    }
    setupParts(part, PS::ParamId{category(), id}, block, int(index));
}

QString EditorWidgetBase::getPsData(EditorPartsMixin *part)
{
    // A null value, from a part with no PSID or a page with no container, falls back to the
    // container's default; with no container that is null too.
    const QString value = part->getPsData(m_container);
    if (value.isNull())
        return getDefaultValueFromParts(part);
    return value;
}

namespace {

// The address a page bound `widget` to; null for a widget no page bound as a part.
const data::PsAddress *widgetBaseBoundAddress(QWidget *widget)
{
    // Only a part with a valid address counts as bound; any other widget is read through its
    // dynamic properties.
    const auto *part = dynamic_cast<const EditorPartsMixin *>(widget);
    return part && part->address().isValid() ? &part->address() : nullptr;
}

}  // namespace

unsigned int EditorWidgetBase::getPsIdFromParts(QWidget *part)
{
    if (const data::PsAddress *address = widgetBaseBoundAddress(part))
        return address->id();
    // A widget without the property gives 0.
    return part->property("PSID").toUInt();
}

unsigned int EditorWidgetBase::getPsIndexFromParts(QWidget *part)
{
    if (const data::PsAddress *address = widgetBaseBoundAddress(part))
        return address->index();
    return part->property("PSINDEX").toUInt();
}

EditorWidgetBase::Block EditorWidgetBase::getPsBlockFromParts(QWidget *part)
{
    if (const data::PsAddress *address = widgetBaseBoundAddress(part))
        return address->block();
    Block block;
    const QVariantList list = part->property("PSBLOCK").toList();
    // Each list entry is truncated to unsigned short.
    for (const QVariant &v : list)
        block.append(static_cast<unsigned short>(v.toUInt()));
    return block;
}

QString EditorWidgetBase::getPsKeyFromParts(QWidget *part) const
{
    // The key follows the container's category when there is a container, and the page's
    // otherwise. A bound address of another category is rebuilt from its id, block and index with
    // that scheme.
    const Category keyCategory = m_container ? m_container->category() : category();
    if (const data::PsAddress *address = widgetBaseBoundAddress(part);
        address && address->category() == keyCategory)
        return address->key();
    const uint id = getPsIdFromParts(part);
    const Block block = getPsBlockFromParts(part);
    const uint index = getPsIndexFromParts(part);
    return m_container ? m_container->getKey(id, block, index)
                       : PsDataContainer::getKey(category(), id, block, index);
}

void EditorWidgetBase::setPsDataValueFromParts(QWidget *part, QString value)
{
    // The innermost store frame is marked stored as soon as a request reaches this point, even
    // when no container follows.
    if (!m_storeFrames.isEmpty())
        m_storeFrames.last().stored = true;
    if (m_container && part) {
        // For a group, changed is the index of the requesting member, for example 1 for a pair's
        // second part. The value composed from all members is stored under the first member's key.
        if (const auto group = m_groups.constFind(part); group != m_groups.cend()) {
            // The value is composed from all its parts; all then show what was stored, the
            // others too when the edit carried the value over into theirs.
            const qsizetype changed =
                std::find_if(group->parts.cbegin(), group->parts.cend(),
                             [part](EditorPartsMixin *p) { return p->asWidget() == part; }) -
                group->parts.cbegin();
            storeForPart(group->parts.first()->asWidget(),
                         groupToStored(*group, groupValues(*group), changed));
            // Showing the group under a lock keeps the members' set values from coming back as
            // requests.
            ContainerLock lock(m_container);
            showGroup(*group);
            return;
        }
        // A page-aware conversion, toStoredOnPage, is used in place of the plain toStored when one
        // is set.
        if (const ValueConversion *conversion = m_conversions.value(part))
            value = conversion->toStoredOnPage ? conversion->toStoredOnPage(*this, part, value)
                                               : conversion->toStored(part, value);
        storeForPart(part, value);
    }
}

void EditorWidgetBase::storeForPart(QWidget *part, const QString &value)
{
    // As the key reads: the parameter, block and element the part is bound to, sent.
    const data::PsAddress *address = widgetBaseBoundAddress(part);
    // Only an exact address of the container's category goes through the typed setter; every other
    // part is stored by its built key string.
    if (address && address->isExact() && address->category() == m_container->category())
        m_container->setData(value, *address, true);
    else
        m_container->setData(getPsKeyFromParts(part), value);
}

bool EditorWidgetBase::setPsDataValueFromPartsWithResult(QWidget *part, QString value)
{
    // A page may decline a value and move a part instead (a key range kept in order):
    // the moved part's own request stores the corrected value and records it as the
    // edit's one step, so the declined request records none.
    m_storeFrames.append(StoreFrame{});
    // On a throw the frame is popped before rethrowing, so an outer request still finds its own
    // frame last.
    try {
        setPsDataValueFromParts(part, value);
    } catch (...) {
        m_storeFrames.removeLast();
        throw;
    }
    const StoreFrame frame = m_storeFrames.takeLast();
    // The request counts as declined only when a nested part request came in during it and nothing
    // marked its frame stored; every other outcome counts as accepted.
    return frame.stored || !frame.nestedRequest;
}

QString EditorWidgetBase::getDefaultValueFromParts(EditorPartsMixin *part)
{
    if (!m_container)
        return QString();
    return m_container->defaultPsString(getPsKeyFromParts(part->asWidget()));
}

// Hook for pages that rebuild lists of their own; the base does nothing.
void EditorWidgetBase::reloadListItems_Substance() { }

// Hook for units built after the page; makeAllUnits calls it.
void EditorWidgetBase::makeLateUnits() { }

void EditorWidgetBase::makeAllUnits()
{
    // Units made by makeLateUnits are already in the list when it is copied, so they build their
    // own late units too.
    makeLateUnits();
    // A unit made here may leave units of its own for later.
    const QList<EditorWidgetBase *> units = m_subUnits;
    for (EditorWidgetBase *unit : units)
        unit->makeAllUnits();
}

QList<EditorPartsMixin *> EditorWidgetBase::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    // A grouped part's undo linkage is its whole group; any other part, a null one included, is a
    // list of itself.
    if (part)
        if (const auto group = m_groups.constFind(part->asWidget()); group != m_groups.cend())
            return group->parts;
    return {part};
}

void EditorWidgetBase::setPsDataValueFromPartsBase(QString value)
{
    // Reloads hold the container locked: what the widgets request then is not a change.
    if (!m_container || m_container->lockCount() >= 1)
        return;
    // Every open store frame learns that a part request arrived within it, so the outer request
    // that caused it can count as declined.
    for (StoreFrame &frame : m_storeFrames)
        frame.nestedRequest = true;
    // What the edit does to the linked sets goes into its step, so that its undo gives
    // them their own values back.
    PsDataContainer::LinkRecord linkRecord(m_container);
    // A sender that is not a part gives null here and is still stored below by widget.
    EditorPartsMixin *part = dynamic_cast<EditorPartsMixin *>(sender());
    // A part the synchronizer lists takes the whole path there, its undo step included; true means
    // the request was handled.
    if (setPsDataValueWithSynchronizer(part, value, false))
        return;

    // Previous values are taken before the store. A slider then hands over its drag's start value
    // once the drag may record a step.
    const QList<EditorPartsMixin *> linked = getLinkagePartsListForUndo(part);
    QHash<EditorPartsMixin *, QString> previous;
    for (EditorPartsMixin *p : linked)
        if (p && p->undoable())
            previous.insert(p, p->getPreviousPsValue());

    QWidget *widget = part ? part->asWidget() : qobject_cast<QWidget *>(sender());
    // A declined request records no step; the part the page moved instead records its own.
    if (!setPsDataValueFromPartsWithResult(widget, value))
        return;

    EditorPartsUndoBufferItem item;
    // Each transition holds the part, its value before the edit and the value stored now. Parts
    // that are not undoable are left out, and with none left no step is appended.
    for (EditorPartsMixin *p : linked)
        if (p && p->undoable())
            item.transitions.append({p, previous.value(p), p->getPsData(m_container)});
    if (!item.transitions.isEmpty()) {
        item.linkedValues = linkRecord.take();
        appendToUndoBuffer(&item);
    }
}

bool EditorWidgetBase::setPsDataValueWithSynchronizer(EditorPartsMixin *part, QString value, bool localFirst)
{
    // The synchronizer is skipped while it reports busy, so the requests caused by its own
    // spreading take the plain path.
    if (!m_synchronizer || m_synchronizer->isBusy() || !part || !m_container)
        return false;
    const QList<EditorPartsMixin *> group = m_synchronizer->getSyncPartsList(part);
    // A part in no synchronizer group is stored the plain way.
    if (group.isEmpty())
        return false;

    // Each member's linkage comes from its own page, which may not be this one.
    const auto linkageOf = [](EditorPartsMixin *g) {
        EditorWidgetBase *page = g->ownerPage();
        return page ? page->getLinkagePartsListForUndo(g) : QList<EditorPartsMixin *>{g};
    };
    QHash<EditorPartsMixin *, QString> previous;
    // A part that several members share is asked for its previous value once, because asking may
    // take a drag's start value.
    for (EditorPartsMixin *g : group)
        for (EditorPartsMixin *p : linkageOf(g))
            if (p && !previous.contains(p) && p->undoable())
                previous.insert(p, p->getPreviousPsValue());

    PsDataContainer::LinkRecord linkRecord(m_container);
    bool ok = false;
    {
        // The undo buffer stays locked while the value is stored and spread, so the nested
        // requests of this part and of the synchronized parts record nothing. The one step is
        // appended after the lock is released.
        UndoLock undoLock(this);
        if (localFirst) {
            // Kept but not sent: the value the widget can show is sent below.
            SendSuppression quiet(m_container);
            storeForPart(part->asWidget(), value);
            reloadWidgetLocked(part);
            // What is spread is the string the widget shows after reloading the stored value, so
            // the synchronized parts receive the same string.
            value = part->getWidgetValueAsString();
        }
        // Goes through the store frames, so a page may still decline the value.
        ok = setPsDataValueFromPartsWithResult(part->asWidget(), value);
        // A declined value is not spread: a part the page moved instead (a key range kept
        // in order) has spread its own corrected value already.
        if (ok)
            m_synchronizer->syncParts(part, value);
    }

    // The moved part's step was held back above, so a declined edit that changed values
    // records them here as its one step; one that changed nothing records none.
    EditorPartsUndoBufferItem item;
    bool changed = false;
    for (EditorPartsMixin *g : group)
        for (EditorPartsMixin *p : linkageOf(g))
            if (p && p->undoable()) {
                const QString now = p->getPsData(m_container);
                changed |= now != previous.value(p);
                item.transitions.append({p, previous.value(p), now});
            }
    // An accepted edit records a step even when nothing changed; a declined edit records one only
    // when some value changed.
    if ((ok || changed) && !item.transitions.isEmpty()) {
        item.linkedValues = linkRecord.take();
        appendToUndoBuffer(&item);
    }
    // True even when no step was appended, so the caller does not store the value a second time.
    return true;
}

QSet<EditorPartsMixin *> EditorWidgetBase::getSyncedAndLinkedPartsSet(EditorPartsMixin *part)
{
    QSet<EditorPartsMixin *> result;
    if (!part)
        return result;
    // The part itself, then every member of its synchronizer group, each with its group on that
    // member's own page.
    QList<EditorPartsMixin *> members{part};
    EditorWidgetBase *page = part->ownerPage();
    if (page && page->synchronizer())
        members += page->synchronizer()->getSyncPartsList(part);
    for (EditorPartsMixin *m : std::as_const(members)) {
        result.insert(m);
        if (EditorWidgetBase *owner = m->ownerPage())
            for (EditorPartsMixin *p : owner->getLinkagePartsListForUndo(m))
                result.insert(p);
    }
    return result;
}

bool EditorWidgetBase::anySyncedOrLinkedPart(EditorPartsMixin *part, bool (*test)(EditorPartsMixin *))
{
    if (!part)
        return false;
    // The members of getSyncedAndLinkedPartsSet(), asked one by one as they are found.
    const auto memberOrLinked = [test](EditorPartsMixin *member) {
        // Each member is tested first, then each part of its group on its own page; a part may be
        // tested more than once.
        if (test(member))
            return true;
        if (EditorWidgetBase *owner = member->ownerPage())
            for (EditorPartsMixin *p : owner->getLinkagePartsListForUndo(member))
                if (test(p))
                    return true;
        return false;
    };
    if (memberOrLinked(part))
        return true;
    EditorWidgetBase *page = part->ownerPage();
    if (page && page->synchronizer())
        for (EditorPartsMixin *member : page->synchronizer()->getSyncPartsList(part))
            if (member && memberOrLinked(member))
                return true;
    return false;
}

QList<EditorPartsMixin *> EditorWidgetBase::allPartsList() const
{
    // Own parts come first, then each unit's parts, depth first.
    QList<EditorPartsMixin *> result = m_parts;
    for (const EditorWidgetBase *unit : m_subUnits)
        result += unit->allPartsList();
    return result;
}

// --- default ---

void EditorWidgetBase::partsToDefault(EditorPartsMixin *part)
{
    if (!part || !m_container)
        return;
    const QString key = getPsKeyFromParts(part->asWidget());
    // The default of the part's own key; a group may replace it below.
    QString defaultValue = m_container->defaultPsString(key);
    if (const auto group = m_groups.constFind(part->asWidget()); group != m_groups.cend()) {
        // Working out the value shows nothing; a part a conversion narrows stores nothing.
        ContainerLock lock(m_container);
        defaultValue = groupDefault(*group, part, defaultValue);
    }
    // localFirst is set, so the synchronizer stores and shows the default locally before spreading
    // what the widget shows.
    if (setPsDataValueWithSynchronizer(part, defaultValue, true))
        return;
    // The previous value is read before the default is written, so the step can restore it.
    const QString previous = m_container->getData(key);
    PsDataContainer::LinkRecord linkRecord(m_container);
    m_container->setData(key, defaultValue);
    // The shown default does not come back as a request, because the reload holds the container
    // locked.
    reloadWidgetLocked(part);
    EditorPartsUndoBufferItem item;
    // A step is appended even when the part already held its default.
    item.transitions.append({part, previous, m_container->getData(key)});
    item.linkedValues = linkRecord.take();
    appendToUndoBuffer(&item);
}

void EditorWidgetBase::partsToDefaultByAction()
{
    // The triggering action carries the part it was built for.
    if (auto *action = qobject_cast<ActionWithEditorParts *>(sender()))
        partsToDefault(action->part);
}

// --- reload ---

void EditorWidgetBase::initialize() { }

void EditorWidgetBase::reload()
{
    // A reload-locked page, or one with no container, keeps what its widgets show.
    if (isReloadLocked() || !m_container)
        return;
    // The lock turns every value set below into an ignored request. The units reload under their
    // own locks and their own reload locks.
    ContainerLock lock(m_container);
    for (EditorPartsMixin *part : std::as_const(m_parts))
        reloadWidget(part);
    for (EditorWidgetBase *unit : std::as_const(m_subUnits))
        unit->reload();
}

void EditorWidgetBase::reloadWidget(EditorPartsMixin *part)
{
    // A grouped part shows the whole group, which is split from the group's stored value.
    if (const auto group = m_groups.constFind(part->asWidget()); group != m_groups.cend()) {
        showGroup(*group);
        return;
    }
    QString value = getPsData(part);
    // The page-aware toShownOnPage conversion is used in place of the plain toShown when one is
    // set.
    if (const ValueConversion *conversion = m_conversions.value(part->asWidget()))
        value = conversion->toShownOnPage ? conversion->toShownOnPage(*this, part->asWidget(), value)
                                          : conversion->toShown(value);
    showValue(part, value);
}

QStringList EditorWidgetBase::groupValues(const PartGroup &group)
{
    QStringList values;
    for (EditorPartsMixin *part : group.parts) {
        // A lamp always contributes "1" or "0", whatever its text.
        if (auto *lamp = dynamic_cast<EditorPartsIlluminatedSwitchButton *>(part->asWidget()))
            values << (lamp->isOn() ? QStringLiteral("1") : QStringLiteral("0"));
        else
            values << part->getWidgetValueAsString();
    }
    return values;
}

QString EditorWidgetBase::groupToStored(const PartGroup &group, const QStringList &values, qsizetype changed)
{
    if (group.shared)
        return group.shared->toStored(*this, values, changed);
    // A missing value reads as an empty string.
    return group.pair->toStoredOnPage ? group.pair->toStoredOnPage(*this, values.value(0), values.value(1))
                                      : group.pair->toStored(values.value(0), values.value(1));
}

QStringList EditorWidgetBase::groupToShown(const PartGroup &group, const QString &stored)
{
    if (group.shared)
        return group.shared->toShown(*this, stored, group.parts.size());
    QString first;
    QString second;
    if (group.pair->toShownOnPage)
        group.pair->toShownOnPage(*this, stored, first, second);
    else
        group.pair->toShown(stored, first, second);
    return {first, second};
}

QString EditorWidgetBase::groupDefault(const PartGroup &group, EditorPartsMixin *part,
                                       const QString &defaultValue)
{
    // For example, take a pair whose first part shows "3", whose default splits into "0" and "5",
    // and whose part 1 is defaulted. The values become "3" and "5", and these are composed into
    // the stored value.
    const bool eachPart = group.shared ? group.shared->eachPartDefaults : group.pair->eachPartDefaults;
    const qsizetype own = group.parts.indexOf(part);
    if (!eachPart || own < 0)
        return defaultValue;
    // The part takes what the default shows in it; the others keep what they show.
    QStringList values = groupValues(group);
    values[own] = groupToShown(group, defaultValue).value(own);
    return groupToStored(group, values, own);
}

void EditorWidgetBase::showGroup(const PartGroup &group)
{
    // The group is shown from the stored value under the first member's key.
    const QStringList shown = groupToShown(group, getPsData(group.parts.first()));
    const QStringList now = groupValues(group);
    for (qsizetype i = 0; i < group.parts.size(); ++i) {
        // A part that shows its share already is left alone: set again, a switch would ask
        // for its state again, and a page that plays each request would play it twice.
        if (shown.value(i) == now.value(i))
            continue;
        EditorPartsMixin *part = group.parts.at(i);
        // A lamp is on unless its share is "0" or empty.
        if (auto *lamp = dynamic_cast<EditorPartsIlluminatedSwitchButton *>(part->asWidget()))
            lamp->setOnOff(shown.value(i) != QLatin1String("0") && !shown.value(i).isEmpty());
        else
            showValue(part, shown.value(i));
    }
}

// Only a thrown QString is logged, with the container's description and the part's key, and the
// log form is shown; any other exception propagates.
void EditorWidgetBase::showValue(EditorPartsMixin *part, const QString &value)
{
    try {
        part->setValueFromString(value);
    } catch (const QString &thrown) {
        const QString about = m_container ? m_container->about() : QString();
        ErrorLogForm::append(about + QLatin1Char(' ') + getPsKeyFromParts(part->asWidget()),
                             QStringLiteral("Failed to Set Value: ") + thrown);
        ErrorLogForm::showForm();
    }
}

void EditorWidgetBase::reloadWidgetLocked(EditorPartsMixin *part)
{
    ContainerLock lock(m_container);
    reloadWidget(part);
}

void EditorWidgetBase::lockReload()
{
    // A negative count is reset before counting, so one lock always holds.
    if (m_reloadLock < 0)
        m_reloadLock = 0;
    ++m_reloadLock;
}

void EditorWidgetBase::unlockReload()
{
    // The count never drops below zero, so an unmatched unlock does nothing.
    if (m_reloadLock > 0)
        --m_reloadLock;
}

void EditorWidgetBase::reloadSpecificWidget(EditorPartsMixin *part)
{
    // Only this page's own parts are reloaded; units are not searched, unlike in the key form.
    if (isReloadLocked())
        return;
    ContainerLock lock(m_container);
    if (m_parts.contains(part))
        reloadWidget(part);
}

void EditorWidgetBase::reloadSpecificWidget(QString key)
{
    if (isReloadLocked())
        return;
    ContainerLock lock(m_container);
    // Every part bound to the key is shown, the units' parts included; a grouped part shows its
    // whole group.
    for (EditorPartsMixin *part : std::as_const(m_parts))
        if (getPsKeyFromParts(part->asWidget()) == key)
            reloadWidget(part);
    for (EditorWidgetBase *unit : std::as_const(m_subUnits))
        unit->reloadSpecificWidget(key);
}

void EditorWidgetBase::reloadListItems()
{
    {
        // A part may change its value when given a new list, and under the lock that change stores
        // nothing.
        ContainerLock lock(m_container);
        reloadListItems_Substance();
        for (EditorPartsMixin *part : std::as_const(m_parts))
            assignItemListToParts(part);
    }
    for (EditorWidgetBase *unit : std::as_const(m_subUnits))
        unit->reloadListItems();
}

void EditorWidgetBase::assignItemListToParts(EditorPartsMixin *part)
{
    // The list is looked up by the page's category and the part's id.
    part->assignItemList(
        data::PsItemStringTable::s_instance.getList({category(), getPsIdFromParts(part->asWidget())}));
}

// --- container ---

void EditorWidgetBase::setPsDataWithoutReload(PsDataContainer *container)
{
    // The widgets keep their old values until the next reload. The undo buffer now follows the new
    // container's name.
    m_container = container;
}

void EditorWidgetBase::setPsData(PsDataContainer *container)
{
    setPsDataWithoutReload(container);
    reload();
}

void EditorWidgetBase::setPartsViewMode(bool viewMode)
{
    for (EditorPartsMixin *part : std::as_const(m_parts))
        part->setViewMode(viewMode);
    for (EditorWidgetBase *unit : std::as_const(m_subUnits))
        unit->setPartsViewMode(viewMode);
}

void EditorWidgetBase::setupForPublish()
{
    for (EditorWidgetBase *unit : std::as_const(m_subUnits))
        unit->setupForPublish();
}

void EditorWidgetBase::sendAllDataToUserForPublish()
{
    // The whole set is sent as a bulk dump to the User area under the container's number.
    if (m_container)
        data::PsAllParameterHandler::sendAllByBulkDump(m_container, PS::User, uint(m_container->number()));
}

bool EditorWidgetBase::isUniqueSendAllDataToUserForPublish() const
{
    // Pages that send their data differently override this.
    return false;
}

void EditorWidgetBase::setDetachedWindowVisibles(bool visible)
{
    for (EditorWidgetBase *unit : std::as_const(m_subUnits))
        unit->setDetachedWindowVisibles(visible);
}

void EditorWidgetBase::setAllSyncButtonState(bool on)
{
    // The base page has no sync buttons, so this does nothing unless a page lists some.
    for (PartsSyncButton *button : syncButtons())
        button->setOnOff(on);
}

QList<PartsSyncButton *> EditorWidgetBase::syncButtons() const
{
    return {};
}

// --- sub-units ---

void EditorWidgetBase::initializeSubUnit(EditorWidgetBase *unit)
{
    if (!unit)
        return;
    // A page is built in one piece, its units one after the other: while a keyboard wait
    // stands around the build, the windows stay alive between the units as they do in
    // the build's keyboard requests.
    kyv::vyro::gui::WaitingNotifierWindow::keepWindowsAlive();
    // setPsData reloads the unit before it takes the root page, undo owner and synchronizer; that
    // reload holds the container locked, so nothing is stored or recorded meanwhile.
    m_subUnits.append(unit);
    unit->m_parentUnit = this;
    unit->setPsData(m_container);
    unit->m_rootPage = m_rootPage;
    unit->m_undoOwner = m_undoOwner;
    unit->m_synchronizer = m_synchronizer;
    // Lists go in before initialize, so initialize sees filled parts.
    unit->reloadListItems();
    unit->initialize();
    unit->setMinimumSize(unit->minimumSizeHint());
    unit->resize(unit->minimumSizeHint());
    // The unit's requests and errors are relayed through this page up to the outermost page.
    connect(unit, &EditorWidgetBase::otherEditorRequired, this, &EditorWidgetBase::otherEditorRequired);
    connect(unit, &EditorWidgetBase::communicationErrorOccured, this,
            &EditorWidgetBase::communicationErrorOccured);
    kyv::vyro::gui::WaitingNotifierWindow::keepWindowsAlive();
}

bool EditorWidgetBase::otherEditorRequestHeard() const
{
    // Units relay the request to their pages (initializeSubUnit); the outermost page
    // hands it on to whoever connected it.
    const EditorWidgetBase *page = this;
    // The walk follows the parent links up to the outermost page.
    while (page->m_parentUnit)
        page = page->m_parentUnit;
    return page->isSignalConnected(QMetaMethod::fromSignal(&EditorWidgetBase::otherEditorRequired));
}

void EditorWidgetBase::initializeSubUnitWindow(EditorWidgetBase *unit)
{
    initializeSubUnit(unit);
    if (!unit)
        return;
    // A unit becomes a window of its own unless the page keeps unit windows inside it; it starts
    // hidden either way.
    if (!m_subUnitWindowsInPage)
        unit->setWindowFlags(Qt::Window);
    unit->hide();
}

void EditorWidgetBase::assignWidgetToTopLeft(QWidget *holder, QWidget *child, bool noMargins)
{
    if (!holder || !child)
        return;
    // Deleting the old layout leaves its widgets in place as children of the holder.
    delete holder->layout();
    auto *layout = new QGridLayout(holder);
    layout->addWidget(child, 0, 0);
    // The expanding spacer at row 1, column 1 pushes the child into the top-left cell.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 1);
    if (noMargins)
        layout->setContentsMargins(0, 0, 0, 0);
    child->resize(child->minimumSizeHint());
    // Cleared flags turn a child that was a window back into a plain child widget.
    child->setWindowFlags(Qt::WindowFlags());
    child->setVisible(true);
}

// --- keyboard ---

bool EditorWidgetBase::checkBulkSessionEnabled()
{
    bool ok = false;
    unsigned int value = 0;
    // Without a communicator, ok stays false and the check fails.
    if (comm::KeyboardCommunicatorTed *keyComm = comm::KeyboardCommunicatorTed::instance())
        value =
            keyComm->receiveParameter(PS::System, PsId::System::BulksessionEnabled, 0, 0, {}, PS::User, &ok);
    // Both a successful read and a nonzero value are needed; anything else raises the error
    // signal.
    if (ok && value != 0)
        return true;
    emit communicationErrorOccured();
    return false;
}

// --- undo ---

UndoBuffer *EditorWidgetBase::getCurrentUndoBuffer() const
{
    // Units use their undo owner's buffers.
    if (m_undoOwner != this)
        return m_undoOwner->getCurrentUndoBuffer();
    const QString name = m_container ? m_container->name() : QString();
    // One buffer per container name, so switching containers switches history.
    QSharedPointer<UndoBuffer> &buffer = m_undoBuffers[name];
    // Created on first use and connected once.
    if (!buffer) {
        buffer.reset(new UndoBuffer);
        auto *self = const_cast<EditorWidgetBase *>(this);
        connect(buffer.data(), &UndoBuffer::appended, self, &EditorWidgetBase::undoBufferAppended);
        connect(buffer.data(), &UndoBuffer::changed, self, &EditorWidgetBase::undoBufferChanged);
    }
    return buffer.data();
}

void EditorWidgetBase::appendToUndoBuffer(const UndoBufferItem *item)
{
    getCurrentUndoBuffer()->append(item);
}

void EditorWidgetBase::undoCurrentData()
{
    // A step puts values back into controls that may ask the keyboard as they show them
    // (part 1's DSP lamps, a DSP unit's algorithm list): it waits as a keyboard wait.
    const kyv::vyro::gui::WaitingNotifierWindow keyboardWait;
    UndoBuffer *buffer = getCurrentUndoBuffer();
    const UndoBufferItem *item = buffer->back();
    // At the start of the history there is no item, and nothing is undone.
    if (!buffer->isNullItem(item))
        item->assignToCurrent(false);
}

void EditorWidgetBase::redoCurrentData()
{
    const kyv::vyro::gui::WaitingNotifierWindow keyboardWait;
    UndoBuffer *buffer = getCurrentUndoBuffer();
    const UndoBufferItem *item = buffer->next();
    if (!buffer->isNullItem(item))
        item->assignToCurrent(true);
}

bool EditorWidgetBase::undoEnabled() const
{
    return getCurrentUndoBuffer()->position() > 0;
}

bool EditorWidgetBase::redoEnabled() const
{
    return !getCurrentUndoBuffer()->isEndIndex();
}

QDateTime EditorWidgetBase::getUndoDateTime() const
{
    const UndoBuffer *buffer = getCurrentUndoBuffer();
    // Undo reads the time of the item at the current position, redo that of the item after it.
    return buffer->peek(buffer->position())->timeStamp();
}

QDateTime EditorWidgetBase::getRedoDateTime() const
{
    const UndoBuffer *buffer = getCurrentUndoBuffer();
    return buffer->peek(buffer->position() + 1)->timeStamp();
}

void EditorWidgetBase::clearUndoBuffer()
{
    getCurrentUndoBuffer()->clear();
}

void EditorWidgetBase::removeUndoBufferItemsAfterCurrent()
{
    getCurrentUndoBuffer()->removeAfterCurrent();
}

void EditorWidgetBase::appendSynchronizerUndoBufferItem(QWidget *, bool) { }

// --- copy and paste ---

QAction *EditorWidgetBase::addContextMenuItem(QString, const char *, QWidget *)
{
    // The copy and paste menu items are not offered; every caller gets this one
    // placeholder, which is never shown or connected.
    static QAction *placeholder = new QAction(qApp);
    return placeholder;
}

void EditorWidgetBase::addCopyPasteMenuItem(QWidget *widget, QString copyKey, QString regExpText)
{
    QAction *copy = addContextMenuItem(QStringLiteral("Copy ") + copyKey, SLOT(copyData()), widget);
    copy->setProperty(s_actPropCdKey, copyKey);
    copy->setProperty(s_actPropRegEx, regExpText);
    QAction *paste = addContextMenuItem(QStringLiteral("Paste ") + copyKey, SLOT(pasteData()), widget);
    paste->setProperty(s_actPropCdKey, copyKey);
}

void EditorWidgetBase::copyData()
{
    if (!sender() || !m_container)
        return;
    const QString pattern = sender()->property(s_actPropRegEx).toString();
    const QString copyKey = sender()->property(s_actPropCdKey).toString();
    // Copy buffers live on the root page, so every unit of a page pastes what any of them copied.
    m_rootPage->m_copyBuffers.insert(copyKey, m_container->searchLine(pattern));
}

void EditorWidgetBase::pasteData()
{
    if (sender())
        pasteCopiedData(sender()->property(s_actPropCdKey).toString());
}

void EditorWidgetBase::pasteCopiedData(QString copyKey)
{
    if (!m_container)
        return;
    // As an undo step: the pasted values reach controls that may ask the keyboard.
    const kyv::vyro::gui::WaitingNotifierWindow keyboardWait;
    // The paste is one undo step that lists each key with its previous and its pasted value.
    CopyAndPasteUndoBufferItem item(this);
    const CopyBuffer buffer = m_rootPage->m_copyBuffers[copyKey];
    PsDataContainer::LinkRecord linkRecord(m_container);
    {
        CopyAndPasteUndoBufferItem::Assigning pasting;
        for (const auto &entry : buffer) {
            const QString previous = m_container->getData(entry.first);
            m_container->setData(entry.first, entry.second);
            item.entries.append({entry.first, previous, entry.second});
        }
    }
    item.linkedValues = linkRecord.take();
    appendToUndoBuffer(&item);
    // The step is appended before the reload, and the reload then shows every pasted value.
    reload();
}

void EditorWidgetBase::copyFromSelectedBlock(Block block, QString regExpText, QString copyKey)
{
    if (!m_container)
        return;
    // Matches keys that start with the block's string, a bar, then regExpText.
    const QString pattern = QStringLiteral("^%1\\|%2").arg(PsDataContainer::blockToString(block), regExpText);
    m_rootPage->m_copyBuffers.insert(copyKey, m_container->searchLine(pattern));
}

void EditorWidgetBase::pasteToSelectedBlock(Block block, QString copyKey)
{
    if (!m_container)
        return;
    // Matches a key's leading block string of digits and colons up to the first bar.
    static const QRegularExpression blockPrefix(QStringLiteral("^[0-9:]+\\|"));
    const QString target = PsDataContainer::blockToString(block);
    const CopyBuffer buffer = m_rootPage->m_copyBuffers[copyKey];
    // A category without a key list (no template) cannot be checked.
    const bool checked = !PsAllParameterHandler::allKeyEntries(m_container->category()).isEmpty();
    for (const auto &entry : buffer) {
        QString key = entry.first;
        key.replace(blockPrefix, QStringLiteral("|"));
        // The source block is swapped for the target: the bar and the rest of the key stay, and
        // the target block's string goes in front.
        key.prepend(target);
        // A value of a block the target has not (a synth oscillator's pulse width pasted
        // into a PCM oscillator) is no value of the set: it is neither stored nor sent.
        if (checked && !PsAllParameterHandler::hasKey(m_container->category(), key))
            continue;
        // Stored without an undo step and without a reload.
        m_container->setData(key, entry.second);
    }
}

// --- other ---

void EditorWidgetBase::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Emitted after the base handling, with whether the close was accepted.
    emit closed(event->isAccepted());
}

void EditorWidgetBase::showPartsContextMenu(QPoint pos)
{
    auto *part = dynamic_cast<EditorPartsMixin *>(sender());
    // The first call to contextMenu() builds the menu and its actions; a part whose menu is then
    // empty shows nothing.
    if (!part || part->contextMenu()->actions().isEmpty())
        return;
    part->contextMenu()->exec(part->asWidget()->mapToGlobal(pos));
}

}  // namespace kyv::ted::gui

#include "moc_actionwitheditorparts.cpp"

#include "moc_editorwidgetbase.cpp"
