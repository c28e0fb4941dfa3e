/*
 * Keeps parallel parts of a page in step. Parts are registered into per-group tables, keyed by
 * their parameter key without its block. When a part's value changes, the same text is written
 * into the matching parts of every active group. The shared state is the group tables, a map from
 * part to group, and an active flag per group. A group stays inactive until setActive switches it
 * on. A process-wide count and a per-instance count can each suspend all linking, and a busy flag
 * stops the writes made here from starting another round.
 */
#include "editor/partssynchronizer.h"

#include "base/scopedcount.h"
#include "editor/editorpartsmixin.h"
#include "psdata/psdatacontainer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace kyv::ted::gui {

namespace {

// This count is shared by every synchronizer and guarded by the mutex, so any thread can disable
// or enable linking. The mutex is recursive, so a thread that already holds it can lock it again.
int ms_disabledAll = 0;
QRecursiveMutex ms_disabledAllMutex;

}  // namespace

PartsSynchronizer::PartsSynchronizer(data::PsDataContainer *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{ }

QString PartsSynchronizer::removeBlockSpecifierFromPsKey(QString key)
{
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    // Everything after the first '|' is kept, and a key with no '|' comes back unchanged; e.g.
    // "a|NAME|3" gives "NAME|3".
    return bar < 0 ? key : key.mid(bar + 1);
}

QString PartsSynchronizer::keyWithoutBlock(EditorPartsMixin *part) const
{
    // The bound address carries it, made when the part was bound.
    const data::PsAddress &address = part->address();
    // The bound address is used only when it belongs to the category of this synchronizer's
    // container. Otherwise the key is rebuilt from the widget's PSID and PSINDEX properties.
    if (address.isValid() && m_container && address.category() == m_container->category())
        return address.keyWithoutBlock();
    QWidget *w = part->asWidget();
    // A property that is missing reads as 0.
    const uint id = w->property("PSID").toUInt();
    const uint index = w->property("PSINDEX").toUInt();
    // Only the name and index are kept, so the block numbers do not matter here.
    const QString key = m_container ? m_container->getKey(id, {}, index) : QString();
    return removeBlockSpecifierFromPsKey(key);
}

void PartsSynchronizer::registerPartsList(QList<EditorPartsMixin *> parts, QString group, bool append)
{
    // Parts are linked by their parameter's key, which only a container can give: without
    // one every part would share the same empty key and take every other's values.
    if (!m_container) {
        qWarning("PartsSynchronizer: no container; group %s is not linked", qPrintable(group));
        return;
    }
    QMultiHash<QString, EditorPartsMixin *> table;
    // With append the group's existing table is extended; without it the table is rebuilt from
    // these parts alone.
    if (append)
        table = m_groupTables.value(group);
    for (EditorPartsMixin *part : std::as_const(parts)) {
        if (!part)
            continue;
        m_partGroups.insert(part, group);
        table.insert(keyWithoutBlock(part), part);
    }
    m_groupTables.insert(group, table);
    // Registering a group, even by appending to it, switches the group off.
    m_activeGroups.insert(group, false);
}

void PartsSynchronizer::setActive(QString group, bool on)
{
    if (m_groupTables.contains(group))
        m_activeGroups.insert(group, on);
}

QList<EditorPartsMixin *> PartsSynchronizer::getSyncPartsList(EditorPartsMixin *part)
{
    QList<EditorPartsMixin *> result;
    // Nothing is linked while either disable count is above 0.
    if (!isAllSyncEnabled() || m_disableCount > 0 || !part || !m_container)
        return result;
    const auto group = m_partGroups.constFind(part);
    // The source's own group must be active. After that, parts of every active group, including
    // its own, are collected.
    if (group == m_partGroups.constEnd() || !m_activeGroups.value(group.value(), false))
        return result;
    const QString key = keyWithoutBlock(part);
    for (auto it = m_groupTables.constBegin(); it != m_groupTables.constEnd(); ++it) {
        if (!m_activeGroups.value(it.key(), false))
            continue;
        // The table lists the latest registration first; registration order reads better.
        const qsizetype first = result.size();
        const auto [begin, end] = it.value().equal_range(key);
        for (auto member = begin; member != end; ++member)
            result.append(*member);
        // QMultiHash returns equal keys newest first: parts registered A then B come back as B, A,
        // and the reverse turns them into A, B.
        std::reverse(result.begin() + first, result.end());
    }
    return result;
}

void PartsSynchronizer::syncParts(EditorPartsMixin *source, QString value)
{
    // The busy flag blocks re-entry, since writing into a partner can fire its change signal back
    // into syncParts.
    if (m_busy || (m_container && m_container->lockCount() >= 1))
        return;
    const kyv::vyro::etc::ScopedFlag busy(m_busy);
    const QList<EditorPartsMixin *> partners = getSyncPartsList(source);
    for (EditorPartsMixin *p : partners) {
        // The source already holds the value, and isSkip lets the page exempt pairs that must not
        // follow each other.
        if (p == source || isSkip(source, p))
            continue;
        try {
            p->setValueFromString(value);
        } catch (...) {
            // A partner that cannot show the value keeps its own.
        }
    }
}

void PartsSynchronizer::syncParts(QString value)
{
    // The source is whichever object sent the signal. A sender that is not an EditorPartsMixin
    // gives null, and getSyncPartsList returns nothing for null.
    syncParts(dynamic_cast<EditorPartsMixin *>(sender()), value);
}

void PartsSynchronizer::disableAllSync()
{
    QMutexLocker locker(&ms_disabledAllMutex);
    ++ms_disabledAll;
}

void PartsSynchronizer::enableAllSync()
{
    QMutexLocker locker(&ms_disabledAllMutex);
    // Disables nest, so each disable needs its own enable. Extra enables stop at 0 instead of
    // going below it.
    if (ms_disabledAll > 0)
        --ms_disabledAll;
}

bool PartsSynchronizer::isAllSyncEnabled()
{
    QMutexLocker locker(&ms_disabledAllMutex);
    return ms_disabledAll == 0;
}

void PartsSynchronizer::disableSync()
{
    // This per-instance count nests the same way as the shared one.
    ++m_disableCount;
}

void PartsSynchronizer::enableSync()
{
    if (m_disableCount > 0)
        --m_disableCount;
}

}  // namespace kyv::ted::gui

#include "moc_partssynchronizer.cpp"
