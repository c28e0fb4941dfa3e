/*
 * Holds one parameter set as a sorted map from key text ("blocks|NAME|index") to display text, and
 * converts between that text and raw values through the item-string table's delegates or through
 * decimal numbers. Defaults come from a special attribute, a delegate's special default or the
 * catalogue. Every write funnels into store, which obeys the lock, sends to the keyboard unless
 * loading or sending is disabled, tells listeners and watchers only of real changes, and carries
 * the value along linked containers with a chain that ends cycles. Watchers sit in a vector, are
 * told in order, and have dead entries pruned only once the outermost round of telling ends. Files
 * hold one tab-separated key and value per line.
 */
#include "psdata/psdatacontainer.h"

#include "base/wholefilewriter.h"
#include "comm/keyboardcommunicatorted.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psitemstringtable.h"
#include "psdata/pstextfile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>
#include <QVariant>

#include <algorithm>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

// Per-key attributes shared by every container: when present they override the catalogue's default
// in defaultPsValue and its bit width in withinRange.
QHash<QString, PS::ParameterAttrib> PsDataContainer::s_specialAttribute;

// The containers a store has already passed through on its way along the links, so that
// a link cycle ends instead of repeating the store without end.
struct PsDataContainer::LinkChain {
    const PsDataContainer *container;
    const LinkChain *previous;

    // Walks back along the chain to the first store; a linked container found on it is skipped, so
    // with A linked to B and B linked to A, a store reaches each container once.
    bool contains(const PsDataContainer *c) const
    {
        for (const LinkChain *p = this; p; p = p->previous)
            if (p->container == c)
                return true;
        return false;
    }
};

// One watcher: what it is told of, and whom.
struct PsDataContainer::WatchEntry {
    // Any ignores the block; Equal needs the same block numbers; Starting needs the changed block
    // to begin with this one.
    enum class Blocks { Any, Equal, Starting };

    QPointer<QObject> context;
    // Empty: every parameter.
    QList<uint> ids;
    Blocks blocks = Blocks::Any;
    BlockNumber block;
    // Negative: every element.
    qint64 index = -1;
    Watcher call;

    // For example, with block {1} and Starting, a change at {1,3} matches, while one at {2} or at
    // the empty block does not.
    bool matches(uint changedId, const BlockNumber &changedBlock, uint changedIndex) const
    {
        if (!ids.isEmpty() && !ids.contains(changedId))
            return false;
        if (index >= 0 && uint(index) != changedIndex)
            return false;
        switch (blocks) {
        case Blocks::Any:
            return true;
        case Blocks::Equal:
            // The four-iterator form also compares lengths, so {1} does not equal {1,3}.
            return std::equal(block.cbegin(), block.cend(), changedBlock.cbegin(), changedBlock.cend());
        case Blocks::Starting:
            return changedBlock.size() >= block.size() &&
                std::equal(block.cbegin(), block.cend(), changedBlock.cbegin());
        }
        return false;
    }
};

namespace {

// Off unless asked for (QT_LOGGING_RULES="zq.psdata.initial.debug=true").
Q_LOGGING_CATEGORY(lcInitialData, "zq.psdata.initial", QtWarningMsg)

bool readUnsigned(QStringView text, uint &out)
{
    // out is written only on success, so a caller's preset value survives text that is not a
    // decimal number.
    bool ok = false;
    const uint v = text.toUInt(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

PsItemStringTable::Key tableKey(PS::Category category, uint id)
{
    return PsItemStringTable::Key(category, id);
}

}  // namespace

PsDataContainer::PsDataContainer(Category category, QObject *parent)
    : QObject(parent)
    , m_category(category)
{ }

PsDataContainer::~PsDataContainer() = default;

// --- keys ---

QString PsDataContainer::getKey(Category category, uint id, BlockNumber block, uint index)
{
    // For example, block {0,2}, an id named N and index 3 give "0:2|N|3"; an empty block gives a
    // key that starts with '|'.
    QString key = blockToString(block);
    key += QLatin1Char('|');
    key += PS::PsUtility::idToString(category, id);
    key += QLatin1Char('|');
    key += QString::number(index);
    return key;
}

QString PsDataContainer::getKey(uint id, BlockNumber block, uint index) const
{
    return getKey(m_category, id, std::move(block), index);
}

QString PsDataContainer::blockToString(const BlockNumber &block)
{
    QString text;
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(':');
        text += QString::number(block.at(i));
    }
    return text;
}

void PsDataContainer::extractPsInfoFromKey(const QString &key, uint &id, BlockNumber &block,
                                           uint &index) const
{
    // Missing fields read as empty: a key of fewer than three fields gives id 0, no
    // block and index 0 for what it lacks.
    const QList<QStringView> parts = QStringView(key).split(QLatin1Char('|'), Qt::KeepEmptyParts);
    id = parts.size() > 1 ? PS::PsUtility::stringToId(m_category, parts.at(1).toString()) : 0;
    index = 0;
    if (parts.size() > 2)
        readUnsigned(parts.at(2), index);
    block.clear();
    if (!parts.isEmpty()) {
        // An empty or non-numeric piece is dropped rather than read as 0, so "0::2" gives block
        // {0,2}.
        for (QStringView piece : parts.at(0).split(QLatin1Char(':'), Qt::KeepEmptyParts)) {
            uint number = 0;
            if (readUnsigned(piece, number))
                block.append(static_cast<unsigned short>(number));
        }
    }
}

void PsDataContainer::extractPsInfoFromKey(const QString &key, PsDataSpecifier &specifier) const
{
    extractPsInfoFromKey(key, specifier.psId, specifier.psBlock, specifier.psIndex);
}

uint PsDataContainer::extractPsIdFromKey(const QString &key) const
{
    // Reads only the name between the first and the second '|', or up to the end when there is no
    // second one; a key without any '|' gives id 0.
    const qsizetype first = key.indexOf(QLatin1Char('|'));
    if (first < 0)
        return 0;
    const qsizetype second = key.indexOf(QLatin1Char('|'), first + 1);
    const QString name = second < 0 ? key.mid(first + 1) : key.mid(first + 1, second - first - 1);
    return PS::PsUtility::stringToId(m_category, name);
}

// --- reading ---

bool PsDataContainer::existData(const QString &key) const
{
    return m_data.contains(key);
}

bool PsDataContainer::existData(uint id, BlockNumber block, uint index) const
{
    return m_data.contains(getKey(id, std::move(block), index));
}

// A stored text is returned as it is; otherwise the default value's text is returned, and nothing
// is stored, so reading never changes the map.
QString PsDataContainer::getData(const QString &key) const
{
    const auto it = m_data.constFind(key);
    if (it != m_data.constEnd())
        return it.value();
    return defaultPsString(key);
}

QString PsDataContainer::getData(const PsAddress &address) const
{
    // An address of another category cannot use its own key, which is spelled with its category's
    // names, so the key is built again for this container.
    if (address.category() != m_category)
        return getData(address.id(), address.block(), address.index());
    const auto it = m_data.constFind(address.key());
    if (it != m_data.constEnd())
        return it.value();
    return psValueToString(m_category, address.id(),
                           defaultPsValue(address.id(), address.block(), address.index(), address.key()),
                           address.block(), address.index());
}

QString PsDataContainer::getData(uint id, BlockNumber block, uint index) const
{
    const QString key = getKey(id, block, index);
    const auto it = m_data.constFind(key);
    if (it != m_data.constEnd())
        return it.value();
    return psValueToString(m_category, id, defaultPsValue(id, block, index, key), block, index);
}

uint PsDataContainer::getDataAsPsValue(const QString &key) const
{
    return stringToPsValue(getData(key), key);
}

uint PsDataContainer::getDataAsPsValue(uint id, BlockNumber block, uint index) const
{
    return stringToPsValue(getData(id, block, index), id, block, index);
}

uint PsDataContainer::getDataAsUInt(uint id, BlockNumber block, uint index) const
{
    bool ok = false;
    // Reads the text as a plain number without the string table: a display word that is not a
    // number gives 0.
    const uint value = QVariant(getData(id, std::move(block), index)).toUInt(&ok);
    return ok ? value : 0;
}

uint PsDataContainer::defaultPsValue(const QString &key) const
{
    uint id = 0;
    uint index = 0;
    BlockNumber block;
    extractPsInfoFromKey(key, id, block, index);
    return defaultPsValue(id, block, index, key);
}

uint PsDataContainer::defaultPsValue(uint id, const BlockNumber &block, uint index, const QString &key) const
{
    // Precedence: a special attribute registered for this exact key, then the delegate's special
    // default for this element, then the catalogue's default.
    if (!s_specialAttribute.isEmpty()) {
        const auto it = s_specialAttribute.constFind(key);
        if (it != s_specialAttribute.constEnd())
            return static_cast<uint>(it->defaultValue);
    }
    PsItemStringTable &table = PsItemStringTable::s_instance;
    const PsItemStringTable::Key pair = tableKey(m_category, id);
    if (table.hasDelegateSpecialDefaultValue(pair)) {
        // The delegate is aimed at this container, block and element before it is asked, so the
        // default is the one for this element.
        table.setDelegateMode(pair, this, block, static_cast<int>(index));
        return table.delegateSpecialDefaultValue(pair);
    }
    // The catalogue's look-up is range-checked: an id the category lacks reads as 0.
    return static_cast<uint>(PsGetParameterAttrib(m_category, id).defaultValue);
}

QString PsDataContainer::defaultPsString(const QString &key) const
{
    uint id = 0;
    uint index = 0;
    BlockNumber block;
    extractPsInfoFromKey(key, id, block, index);
    return psValueToString(m_category, id, defaultPsValue(id, block, index, key), block, index);
}

QString PsDataContainer::psValueToString(Category category, uint id, uint value, BlockNumber block,
                                         uint index) const
{
    PsItemStringTable &table = PsItemStringTable::s_instance;
    const PsItemStringTable::Key pair = tableKey(category, id);
    // A parameter without a delegate keeps its values as decimal text, for example 12 as "12".
    if (!table.existDelegate(pair))
        return QString::number(value);
    table.setDelegateMode(pair, this, block, static_cast<int>(index));
    // A string the list holds at many rows reads back as its first row only: a later
    // row's value is kept as its number, the one text every reader takes back as it.
    bool ok = false;
    // The delegate is aimed at this container and element before the look-up, so the row's text is
    // the one for this block.
    const QString text = table.rowString(pair, value, &ok);
    return ok ? text : QString::number(value);
}

QString PsDataContainer::psValueToString(Category category, const QString &key, uint value) const
{
    uint id = 0;
    uint index = 0;
    BlockNumber block;
    extractPsInfoFromKey(key, id, block, index);
    return psValueToString(category, id, value, block, index);
}

uint PsDataContainer::stringToPsValue(const QString &value, uint id, BlockNumber block, uint index) const
{
    PsItemStringTable &table = PsItemStringTable::s_instance;
    const PsItemStringTable::Key pair = tableKey(m_category, id);
    // With a valid delegate, the text is looked up in its list; fromNumber marks a text that was
    // read as a number rather than matched to an item.
    if (table.isValid(pair) && table.existDelegate(pair)) {
        table.setDelegateMode(pair, this, block, static_cast<int>(index));
        bool ok = false;
        bool fromNumber = false;
        const uint raw = table.psValue(pair, value, &ok, &fromNumber);
        // A number the list has no item for is a raw value kept as its decimal text:
        // it stands for itself as long as the parameter can hold it.
        if (ok && (!fromNumber || withinRange(raw, id, block, index)))
            return raw;
    } else {
        uint raw = 0;
        // Without a delegate, only decimal text converts.
        if (readUnsigned(value, raw))
            return raw;
    }
    // Any text that does not convert falls back to the default value, for example a word for a
    // parameter without a delegate, or a number too wide for the parameter.
    return defaultPsValue(id, block, index, getKey(id, block, index));
}

bool PsDataContainer::withinRange(uint raw, uint id, const BlockNumber &block, uint index) const
{
    // The values a parameter can take are those its place in the tone's packed data can
    // hold; a file may hold values past the catalogue's maximum, and those stay too.
    // Conversions may run off the GUI thread (whole-set transfers): the table of widths,
    // filled per category on first use, is guarded.
    static QMutex widthsMutex;
    // Widths are cached per category, keyed by the container key, and built from that category's
    // bit-placement lines.
    static QHash<PS::Category, QHash<QString, quint32>> widths;
    quint32 width = 0;
    {
        QMutexLocker locker(&widthsMutex);
        auto it = widths.find(m_category);
        if (it == widths.end()) {
            QHash<QString, quint32> table;
            for (const BitPlaceCsvHandler::Line &line : BitPlaceCsvHandler::lines(m_category))
                table.insert(line.key, line.last - line.first + 1);
            it = widths.insert(m_category, table);
        }
        width = it->value(getKey(id, block, index), 0);
    }
    if (width == 0) {
        // No packed place: the attribute's bit width (its special attribute's when one is
        // registered for the key).
        const PS::ParameterAttrib *special =
            s_specialAttribute.isEmpty() ? nullptr : specialAttribute(getKey(id, block, index));
        width = (special ? *special : PsGetParameterAttrib(m_category, id)).bitWidth;
    }
    // For example, width 8 admits 0 to 255; a width of 0 (none known) or of 32 and more admits
    // every value, which also keeps the shift below 32 bits.
    return width == 0 || width >= 32 || raw <= ((1u << width) - 1u);
}

bool PsDataContainer::listLacks(const QString &value, uint id, BlockNumber block, uint index) const
{
    PsItemStringTable &table = PsItemStringTable::s_instance;
    const PsItemStringTable::Key pair = tableKey(m_category, id);
    // Only a parameter with a valid delegate can lack a text; any other parameter reports false.
    if (!table.isValid(pair) || !table.existDelegate(pair))
        return false;
    table.setDelegateMode(pair, this, block, static_cast<int>(index));
    uint raw = 0;
    // A list without items reads any text as a number, a word as 0: only a number
    // stands for itself there.
    if (table.getList(pair).isEmpty())
        return !readUnsigned(value, raw);
    bool ok = false;
    bool fromNumber = false;
    raw = table.psValue(pair, value, &ok, &fromNumber);
    // True when the list knows no such text, or when the text is a number wider than the parameter
    // can hold.
    return !ok || (fromNumber && !withinRange(raw, id, block, index));
}

uint PsDataContainer::stringToPsValue(const QString &value, const QString &key) const
{
    uint id = 0;
    uint index = 0;
    BlockNumber block;
    extractPsInfoFromKey(key, id, block, index);
    return stringToPsValue(value, id, block, index);
}

QList<QPair<QString, QString>> PsDataContainer::searchLine(const QString &pattern) const
{
    QList<QPair<QString, QString>> result;
    const QRegularExpression expression(pattern);
    // An invalid pattern matches nothing and gives an empty list.
    if (!expression.isValid())
        return result;
    // Only keys are matched against the pattern, and results come in the map's key order.
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it)
        if (expression.match(it.key()).hasMatch())
            result.append({it.key(), it.value()});
    return result;
}

QString PsDataContainer::about() const
{
    // Reads as the category name, the memory type in angle brackets, then "(number: name)".
    return PS::PsUtility::categoryInfo(m_category).name + QLatin1Char('<') +
        PS::PsUtility::memTypeToString(m_memType) + QLatin1Char('>') +
        QStringLiteral("(%1: %2)").arg(m_number).arg(m_name);
}

// --- writing ---

void PsDataContainer::setData(const QString &value, const PsAddress &address, bool send)
{
    // The address's key is spelled for its own category, so the key is rebuilt through the id
    // path.
    if (address.category() != m_category) {
        setData(value, address.id(), address.block(), address.index(), send);
        return;
    }
    // Copies (no allocation): a watcher may rebind the part whose address this is while
    // the store is told, and the store goes on with the value it began with.
    const QString key = address.key();
    const BlockNumber block = address.block();
    store(key, value, address.id(), block, address.index(), send, nullptr);
}

void PsDataContainer::setData(const QString &value, uint id, BlockNumber block, uint index, bool send)
{
    // Builds the key here; store takes the parsed form alongside it so that it never parses the
    // key.
    store(getKey(id, block, index), value, id, block, index, send, nullptr);
}

void PsDataContainer::store(const QString &key, const QString &value, uint id, const BlockNumber &block,
                            uint index, bool send, const LinkChain *chain)
{
    // A locked set is being shown again (a reload), not edited: what its parts request
    // then reaches neither the keyboard nor the linked sets.
    if (m_lockCount > 0)
        return;
    // One descent of the map: a missing key counts as an empty string.
    QString previous;
    // A missing key leaves previous empty, so a new key stored with an empty value signals
    // nothing.
    auto it = m_data.lowerBound(key);
    if (it != m_data.end() && it.key() == key) {
        previous = it.value();
        it.value() = value;
    } else {
        // Inserting at the lower bound as a hint keeps to the single search.
        m_data.insert(it, key, value);
    }
    // While loading, nothing is sent or signalled, but the map and the links still take the value.
    if (!m_loading) {
        // Sending needs send set and a send count not below zero: one disableSend takes the count
        // from 0 to -1 and stops sends until enableSend brings it back.
        if (send && m_sendEnableCount >= 0) {
            sendData(value, id, block, index);
            emit sent(m_category, id, block, index);
        }
        // Listeners and watchers hear only of a real change of text; the send above happens even
        // when the value is equal.
        if (previous != value)
            emitChangedSignals(id, block, index);
    }
    if (m_linkedContainers.isEmpty())
        return;
    // Lives on this call's stack; each linked store receives its address and uses it only until
    // that store returns.
    const LinkChain here{this, chain};
    // A copy: a listener may change the list while the store travels along it.
    const QList<PsDataContainer *> links = m_linkedContainers;
    for (PsDataContainer *linked : links) {
        if (!linked || here.contains(linked))
            continue;
        // The keyboard holds one set of the edit: the one whose store this is. A linked
        // set only keeps the value (its recorded number is not its own slot anyway).
        const QString linkedKey = linked->m_category == m_category ? key : linked->getKey(id, block, index);
        // Recorded only while a LinkRecord is open on this container, and not for a locked linked
        // set, which drops the store anyway; the entry keeps the linked set's old and new text.
        if (m_linkRecord && linked->m_lockCount <= 0) {
            m_linkRecord->append(
                {linked, linked->m_name, id, block, index, linked->getData(linkedKey), value});
        }
        // Linked stores never send and carry the chain, so a cycle back to any container already
        // on it is skipped.
        linked->store(linkedKey, value, id, block, index, false, &here);
    }
}

// The first record opened on a container owns the list; a record opened while it lives shares the
// same list, so take() on either empties it, and only the owner's destruction detaches it.
PsDataContainer::LinkRecord::LinkRecord(PsDataContainer *container)
    : m_container(container)
{
    if (!container)
        return;
    if (!container->m_linkRecord)
        container->m_linkRecord = &m_values;
    m_list = container->m_linkRecord;
}

PsDataContainer::LinkRecord::~LinkRecord()
{
    // Only the owner detaches; a nested record leaves the outer record's list in place.
    if (m_container && m_container->m_linkRecord == &m_values)
        m_container->m_linkRecord = nullptr;
}

QList<PsDataContainer::LinkedValue> PsDataContainer::LinkRecord::take()
{
    QList<LinkedValue> taken;
    // Swapping leaves the recorded list empty and still attached, ready to collect more.
    if (m_list)
        taken.swap(*m_list);
    return taken;
}

void PsDataContainer::setData(uint value, uint id, BlockNumber block, uint index, bool send)
{
    // The raw value is turned into its display text first, so the map always holds text.
    setData(psValueToString(m_category, id, value, block, index), id, block, index, send);
}

void PsDataContainer::setData(const QString &key, const QString &value)
{
    uint id = 0;
    uint index = 0;
    BlockNumber block;
    extractPsInfoFromKey(key, id, block, index);
    // This form always sends.
    setData(value, id, block, index, true);
}

void PsDataContainer::setData(uint value, const QString &key)
{
    setData(key, psValueToString(m_category, key, value));
}

void PsDataContainer::clear(bool emitChanged)
{
    // Restores the data read by setInitialData, not an empty map; nothing is sent and watchers are
    // not told.
    m_data = m_initialData;
    if (emitChanged)
        emit changed();
}

void PsDataContainer::clearCompetely(bool emitChanged)
{
    // Empties the map entirely; nothing is sent and watchers are not told.
    m_data.clear();
    if (emitChanged)
        emit changed();
}

void PsDataContainer::assign(const PsDataContainer *other)
{
    // Copies the other map without sending or signalling; assigning a container to itself does
    // nothing.
    if (other && other != this)
        m_data = other->m_data;
}

void PsDataContainer::assign(const QList<QPair<QString, QString>> &pairs)
{
    // Insert overwrites a key or adds it and leaves the other keys as they are; one changed()
    // covers all the pairs, and nothing is sent or told to watchers.
    for (const auto &pair : pairs)
        m_data.insert(pair.first, pair.second);
    emit changed();
}

void PsDataContainer::setDumpedDataWithChangedSignal(const QMap<QString, QString> &data)
{
    // Replaces the whole map, then signals every key of the full list, whether its value changed
    // or not: a list of N keys gives 2N signals plus N rounds of watcher calls.
    m_data = data;
    for (const QString &key : PsAllParameterHandler::makeAllKeyList(m_category)) {
        uint id = 0;
        uint index = 0;
        BlockNumber block;
        extractPsInfoFromKey(key, id, block, index);
        emitChangedSignals(id, block, index);
    }
}

void PsDataContainer::emitChangedSignals(uint id, const BlockNumber &block, uint index)
{
    emit changed();
    emit changed(m_name);
    tellWatchers(id, block, index);
}

// --- watching values ---

void PsDataContainer::watch(const QList<PS::ParamId> &ids, QObject *context, Watcher call)
{
    watchIds(ids, nullptr, context, std::move(call));
}

void PsDataContainer::watch(const QList<PS::ParamId> &ids, const BlockNumber &block, QObject *context,
                            Watcher call)
{
    watchIds(ids, &block, context, std::move(call));
}

void PsDataContainer::watchIds(const QList<PS::ParamId> &ids, const BlockNumber *block, QObject *context,
                               Watcher call)
{
    auto entry = std::make_unique<WatchEntry>();
    for (const PS::ParamId &id : ids)
        if (id.category == m_category)
            entry->ids.append(id.id);
    // None of this category: never told (an empty list would mean every parameter).
    if (entry->ids.isEmpty())
        return;
    // Without a block, the entry matches these ids in any block.
    if (block) {
        entry->blocks = WatchEntry::Blocks::Equal;
        entry->block = *block;
    }
    entry->context = context;
    entry->call = std::move(call);
    addWatcher(std::move(entry));
}

void PsDataContainer::watch(const PsAddress &address, QObject *context, Watcher call)
{
    // An invalid address or one of another category registers nothing.
    if (!address.isValid() || address.category() != m_category)
        return;
    auto entry = std::make_unique<WatchEntry>();
    entry->ids.append(address.id());
    entry->blocks = WatchEntry::Blocks::Equal;
    entry->block = address.block();
    entry->index = address.index();
    entry->context = context;
    entry->call = std::move(call);
    addWatcher(std::move(entry));
}

void PsDataContainer::watchBlock(const BlockNumber &blockStart, QObject *context, Watcher call)
{
    auto entry = std::make_unique<WatchEntry>();
    entry->blocks = WatchEntry::Blocks::Starting;
    entry->block = blockStart;
    entry->context = context;
    entry->call = std::move(call);
    addWatcher(std::move(entry));
}

void PsDataContainer::watchAll(QObject *context, Watcher call)
{
    auto entry = std::make_unique<WatchEntry>();
    entry->context = context;
    entry->call = std::move(call);
    addWatcher(std::move(entry));
}

void PsDataContainer::addWatcher(std::unique_ptr<WatchEntry> entry)
{
    // An entry without a context or a callable is dropped; one whose context dies later stays
    // until tellWatchers prunes it.
    if (!entry->context || !entry->call)
        return;
    // Told of changes from the next one on: appended behind those being told now.
    m_watchers.push_back(std::move(entry));
}

void PsDataContainer::tellWatchers(uint id, const BlockNumber &block, uint index)
{
    if (m_watchers.empty())
        return;
    const Change change{id, block, index};
    // Those added while this change is told come after `count`; entries are only
    // dropped once no change is being told, so the positions hold meanwhile.
    const std::size_t count = m_watchers.size();
    struct Telling {
        PsDataContainer *container;
        explicit Telling(PsDataContainer *c)
            : container(c)
        {
            ++container->m_tellingDepth;
        }
        ~Telling()
        {
            // Only the outermost round erases, and only after a dead entry was seen; erasing
            // inside a nested round would shift the positions the outer loop is indexing.
            if (--container->m_tellingDepth > 0 || !container->m_watchersGone)
                return;
            container->m_watchersGone = false;
            std::erase_if(container->m_watchers,
                          [](const std::unique_ptr<WatchEntry> &e) { return !e->context; });
        }
        Telling(const Telling &) = delete;
        Telling &operator=(const Telling &) = delete;
    } telling(this);
    for (std::size_t i = 0; i < count; ++i) {
        // Indexing instead of iterating, since a callback's addWatcher may reallocate the vector;
        // the entry itself stays in place because the vector holds it by pointer.
        const WatchEntry &entry = *m_watchers[i];
        if (!entry.context) {
            m_watchersGone = true;
            continue;
        }
        if (entry.matches(id, block, index))
            entry.call(change);
    }
}

// --- state ---

void PsDataContainer::lock()
{
    // An unlock at zero does nothing, so an extra unlock can never leave a later lock without
    // effect.
    if (m_lockCount < 0)
        m_lockCount = 0;
    ++m_lockCount;
}

void PsDataContainer::unlock()
{
    if (m_lockCount > 0)
        --m_lockCount;
}

void PsDataContainer::changeLoadingState(bool loading)
{
    // Linked containers follow the loading state, so stores that travel to them during a load are
    // neither sent nor signalled there.
    m_loading = loading;
    for (PsDataContainer *linked : std::as_const(m_linkedContainers))
        if (linked)
            linked->m_loading = loading;
}

void PsDataContainer::disableSend()
{
    // The count may go below zero; sending resumes only once it is back at zero.
    --m_sendEnableCount;
}

void PsDataContainer::enableSend()
{
    ++m_sendEnableCount;
}

const PS::ParameterAttrib *PsDataContainer::specialAttribute(const QString &key)
{
    const auto it = s_specialAttribute.constFind(key);
    // The pointer points into the shared hash and is valid only until that hash next changes.
    return it == s_specialAttribute.constEnd() ? nullptr : &it.value();
}

void PsDataContainer::setSpecialAttribute(const QString &key, const ParameterAttrib &attribute)
{
    s_specialAttribute.insert(key, attribute);
}

QHash<QString, PS::ParameterAttrib> PsDataContainer::specialAttributes()
{
    return s_specialAttribute;
}

void PsDataContainer::setSpecialAttributes(const QHash<QString, PS::ParameterAttrib> &attributes)
{
    s_specialAttribute = attributes;
}

// --- exchange with the keyboard ---

comm::KeyboardCommunicatorTed *PsDataContainer::keyComm()
{
    return comm::KeyboardCommunicatorTed::instance();
}

void PsDataContainer::sendData(const QString &value, uint id, BlockNumber block, uint index)
{
    // The text is converted even when no communicator exists; then nothing is sent.
    const uint raw = stringToPsValue(value, id, block, index);
    if (comm::KeyboardCommunicatorTed *comm = keyComm())
        comm->sendParameter(m_category, static_cast<unsigned short>(id), raw,
                            static_cast<unsigned short>(index), static_cast<unsigned short>(m_number), block,
                            m_memType);
}

void PsDataContainer::sendData(const QString &key, const QString &value)
{
    uint id = 0;
    uint index = 0;
    BlockNumber block;
    extractPsInfoFromKey(key, id, block, index);
    sendData(value, id, block, index);
}

void PsDataContainer::sendCurrentData(uint id, BlockNumber block, uint index)
{
    sendData(getData(id, block, index), id, block, index);
}

void PsDataContainer::sendCurrentData(const QString &key)
{
    sendData(key, getData(key));
}

bool PsDataContainer::setDataFromKeyboard(uint id, MemType memType, uint number, BlockNumber block,
                                          uint index)
{
    comm::KeyboardCommunicatorTed *comm = keyComm();
    bool ok = false;
    const uint raw = comm ? comm->receiveParameter(m_category, static_cast<unsigned short>(id),
                                                   static_cast<unsigned short>(index),
                                                   static_cast<unsigned short>(number), block, memType, &ok)
                          : 0;
    if (!ok) {
        // Storing 0 would overwrite a good value with one the keyboard never sent.
        qWarning().noquote() << "receiving" << getKey(id, block, index) << "failed; the value is kept";
        return false;
    }
    PsItemStringTable::s_instance.setDelegateMode(tableKey(m_category, id), this, block,
                                                  static_cast<int>(index));
    // send is false, so a value read from the keyboard is not sent back to it.
    setData(raw, id, block, index, false);
    return true;
}

bool PsDataContainer::setDataFromKeyboard(const QString &key, MemType memType, uint number)
{
    uint id = 0;
    uint index = 0;
    BlockNumber block;
    extractPsInfoFromKey(key, id, block, index);
    return setDataFromKeyboard(id, memType, number, block, index);
}

// --- container file ---

void PsDataContainer::save(const QString &path) const
{
    // Never over a FIFO, a device or a file too large to be a set: only a regular file is
    // replaced (a link to one is written through).
    if (!PsTextFile::writeRefusal(path, PsTextFile::MaxSetFileBytes).isEmpty())
        throw QFile::WriteError;
    const QFileInfo info(path);
    // Creates any missing parent folders before writing.
    QDir().mkpath(info.absolutePath());
    kyv::vyro::etc::WholeFileWriter file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw QFile::WriteError;
    QTextStream stream(&file);
    // Writes one line per entry, key and value separated by a tab, in key order.
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it)
        stream << it.key() << '\t' << it.value() << '\n';
    stream.flush();
    // A stream error or a failed commit throws instead of returning.
    if (stream.status() != QTextStream::Ok || !file.commit())
        throw QFile::WriteError;
}

void PsDataContainer::load(const QString &path, const QString &name, MemType memType, int number)
{
    QFile file(path);
    // A file that cannot be opened throws before any state changes.
    if (!PsTextFile::openForReading(file, QIODevice::ReadOnly | QIODevice::Text, PsTextFile::MaxSetFileBytes))
        throw QFile::ReadError;
    // Loading is set before the map is cleared and stays on through loaded(), so stores that
    // listeners make then are neither sent nor signalled.
    changeLoadingState(true);
    setPsRelationship(memType, number);
    m_data.clear();
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        const QList<QStringView> fields = QStringView(line).split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        // Lines that do not split into exactly two fields are skipped, for example a blank line or
        // one whose value holds a tab.
        if (fields.size() == 2)
            m_data.insert(fields.at(0).toString(), fields.at(1).toString());
    }
    m_name = name;
    emit loaded();
    changeLoadingState(false);
}

void PsDataContainer::setInitialData(const QString &path)
{
    QObject parent;
    // Parented to a stack object, so the temporary is deleted when this call returns.
    auto *temporary = new PsDataContainer(m_category, &parent);
    try {
        temporary->load(path, QString(), PS::User, 0);
    } catch (QFile::FileError) {
        qCDebug(lcInitialData).noquote() << "file load error : " + QLatin1Char('"') + path + QLatin1Char('"');
    }
    m_initialData = temporary->m_data;
}

void PsDataContainer::setPsRelationship(MemType memType, int number)
{
    m_memType = memType;
    m_number = number;
}

QString PsDataContainer::baseNameToFileName(Category category, const QString &baseName)
{
    // For example, base name B gives B, a dot, and the category's name in lower case.
    return baseName + QLatin1Char('.') + PS::PsUtility::categoryInfo(category).name.toLower();
}

}  // namespace kyv::ted::data

#include "moc_psdatacontainer.cpp"
