/*
 * Works on a category's whole parameter set through a key list that is built once per category,
 * under a mutex, from the marks in the category's C template, each key parsed into id, blocks and
 * element. Packing reads each key's value as a raw number and hands the values to the
 * bit-placement handler: by position when the table's lines name the same keys in the same order,
 * otherwise as a key-to-value table. Unpacking empties the container and stores in two passes,
 * preferential parameters first. Sending, receiving, placement queries and string checks all walk
 * the same list, so they follow body order.
 */
#include "psdata/psallparameterhandler.h"

#include "base/types/commandrecords.h"
#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/csourcegenerator.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatacontainerguards.h"
#include "psdata/psitemstringtable.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <map>
#include <memory>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

// Filled through registerPreferentialParam and read by setData, which splits every unpack into a
// preferential pass and a pass for the rest.
QSet<QPair<PS::Category, uint>> PsAllParameterHandler::s_preferentialParams;

namespace {

// System parameters that aim the keyboard's placement query at one value.

// Key list and bit-placement table of a category, and whether they name the same keys
// in the same order (then a body packs from the values in key order directly).
struct KeyList {
    QVector<PsAllParameterHandler::KeyEntry> entries;
    QStringList keys;
    QSet<QString> keySet;
    // Whether each key is the text getKey builds from its parsed form.
    QVector<bool> canonical;
    // True only when the table is non-empty and names exactly these keys, line for line; only then
    // do values packed by position land on the right lines.
    bool matchesTable = false;
};

// Builds a category's list on the first call and answers from the cache after that. The mutex
// serialises that first build, and the returned reference stays valid because each list lives in a
// unique_ptr held by a map that never drops an entry.
const KeyList &keyList(PS::Category category)
{
    static QMutex mutex;
    static std::map<int, std::unique_ptr<const KeyList>> cache;
    QMutexLocker locker(&mutex);
    auto it = cache.find(category);
    if (it == cache.end()) {
        auto list = std::make_unique<KeyList>();
        // A category without a template gives no marks, so its list is empty and every walk over
        // it does nothing.
        list->keys = PsAllParameterHandler::extractKeys(CSourceGenerator::getTemplateData(category));
        list->keySet = QSet<QString>(list->keys.cbegin(), list->keys.cend());
        PsDataContainer parser(category);
        list->entries.reserve(list->keys.size());
        for (const QString &key : std::as_const(list->keys)) {
            PsAllParameterHandler::KeyEntry entry;
            entry.key = key;
            parser.extractPsInfoFromKey(key, entry.specifier);
            const PsDataSpecifier &s = entry.specifier;
            // A key is canonical when spelling its parsed form again gives the same text; setData
            // reuses the cached parse only for canonical keys, since any other key would be stored
            // under a different spelling.
            list->canonical.append(parser.getKey(s.psId, s.psBlock, s.psIndex) == key);
            list->entries.append(entry);
        }
        const QVector<BitPlaceCsvHandler::Line> &lines = BitPlaceCsvHandler::lines(category);
        // A table that is empty, or has another number of lines, fails at once; otherwise each
        // line is compared with the key at the same position.
        bool same = !lines.isEmpty() && lines.size() == list->keys.size();
        for (qsizetype i = 0; same && i < lines.size(); ++i)
            same = lines.at(i).key == list->keys.at(i);
        list->matchesTable = same;
        it = cache.emplace(category, std::move(list)).first;
    }
    return *it->second;
}

}  // namespace

int PsAllParameterHandler::getDefaultAlignment(Category category)
{
    switch (category) {
    case PS::Drum:
    case PS::LayerTone:
    case PS::Inst:
    case PS::Dsp:
        return 2;
    default:
        return 4;
    }
}

void PsAllParameterHandler::registerPreferentialParam(QPair<Category, uint> parameter)
{
    s_preferentialParams.insert(parameter);
}

bool PsAllParameterHandler::isPreferentialParam(Category category, uint id)
{
    return s_preferentialParams.contains(qMakePair(category, id));
}

QStringList PsAllParameterHandler::extractKeys(const QByteArray &bytes)
{
    // A key is made of upper-case letters, digits and the characters |, : and _ between two pairs
    // of dollar signs; group 1 holds the key without the signs.
    static const QRegularExpression mark(QStringLiteral("\\$\\$([\\|:_0-9A-Z]+)\\$\\$"));
    // Only the text before the first NUL byte is scanned, so padding of zero bytes after the
    // template yields no keys.
    const qsizetype nul = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
    QStringList keys;
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch match =
            mark.match(text, from, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!match.hasMatch())
            break;
        keys.append(match.captured(1));
        // Restarting one character past the start of the match, rather than at its end, lets the
        // closing signs of one mark open the next: in "$$A$$B$$" the scan finds A at 0 and then B
        // at 3, where a restart at offset 5 would miss B.
        from = match.capturedStart(0) + 1;
    }
    return keys;
}

QStringList PsAllParameterHandler::makeAllKeyList(Category category)
{
    return keyList(category).keys;
}

const QVector<PsAllParameterHandler::KeyEntry> &PsAllParameterHandler::allKeyEntries(Category category)
{
    return keyList(category).entries;
}

bool PsAllParameterHandler::hasKey(Category category, const QString &key)
{
    return keyList(category).keySet.contains(key);
}

QByteArray PsAllParameterHandler::psDataToBinary(const PsDataContainer *container)
{
    if (!container)
        return QByteArray();
    const Category category = container->category();
    const KeyList &list = keyList(category);
    const int alignment = getDefaultAlignment(category);
    // Reads the stored text, or the default's text when none is stored, and turns it back into a
    // raw number; a text that does not convert gives the parameter's default value.
    const auto rawValue = [container](const KeyEntry &entry) {
        const PsDataSpecifier &s = entry.specifier;
        return container->stringToPsValue(container->getData(entry.key), s.psId, s.psBlock, s.psIndex);
    };
    // Packing by position needs no lookups by key; the table path lets the placement handler find
    // each line's value by its key instead.
    if (list.matchesTable) {
        QVector<uint> values;
        values.reserve(list.entries.size());
        for (const KeyEntry &entry : list.entries)
            values.append(rawValue(entry));
        return BitPlaceCsvHandler::psValuesToBinary(category, values, alignment);
    }
    QHash<QString, uint> table;
    table.reserve(list.entries.size());
    for (const KeyEntry &entry : list.entries)
        table.insert(entry.key, rawValue(entry));
    return BitPlaceCsvHandler::psTableToBinary(category, table, alignment);
}

void PsAllParameterHandler::assignBinaryToPsData(PsDataContainer *container, const QByteArray &binary)
{
    if (!container)
        return;
    // Held for the whole unpack, so that no store below reaches the keyboard.
    PsDataSendSuppression quiet(container);
    // Emptied without a signal; each store below then signals on its own when its text differs
    // from the empty text of a missing key.
    container->clearCompetely(false);
    const QList<QPair<QString, uint>> pairs = BitPlaceCsvHandler::binaryToPsTable(container->category(), binary);
    // Two passes over the same pairs: the first stores only preferential parameters and the second
    // the rest, so every preferential value is in place before any other value is converted.
    setData(container, pairs, true);
    setData(container, pairs, false);
}

void PsAllParameterHandler::setData(PsDataContainer *container, const QList<QPair<QString, uint>> &pairs,
                                    bool preferential)
{
    if (!container)
        return;
    const Category category = container->category();
    // Pairs unpacked from a body come in key-list order: their parsed form is known.
    const KeyList &list = keyList(category);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QPair<QString, uint> &pair = pairs.at(i);
        // The cached parse is used only when the pair sits at its key's position in the list and
        // that key is canonical; for example, a body's third pair whose key equals the third list
        // key skips parsing its key again.
        if (i < list.entries.size() && list.canonical.at(i) && list.entries.at(i).key == pair.first) {
            const PsDataSpecifier &s = list.entries.at(i).specifier;
            if (isPreferentialParam(category, s.psId) != preferential)
                continue;
            const QString text = container->psValueToString(category, s.psId, pair.second, s.psBlock, s.psIndex);
            // Calls store directly with the cached parse and send set; the value still goes out
            // only if the container is not loading and its send count is not below zero.
            container->store(pair.first, text, s.psId, s.psBlock, s.psIndex, true, nullptr);
            continue;
        }
        // Any other pair has its key parsed here for the preferential test, and setData(key,
        // value) parses it once more.
        const uint id = container->extractPsIdFromKey(pair.first);
        if (isPreferentialParam(category, id) != preferential)
            continue;
        container->setData(pair.first, container->psValueToString(category, pair.first, pair.second));
    }
}

void PsAllParameterHandler::sendAll(PsDataContainer *container)
{
    if (!container)
        return;
    // getData yields the default's text for a key that is not stored, so every key of the list is
    // sent, whether stored or not.
    for (const KeyEntry &entry : allKeyEntries(container->category())) {
        const PsDataSpecifier &s = entry.specifier;
        container->sendData(container->getData(entry.key), s.psId, s.psBlock, s.psIndex);
    }
}

bool PsAllParameterHandler::receiveAll(PsDataContainer *container, MemType memType, uint number)
{
    if (!container)
        return false;
    // A failure does not stop the loop, so every key is still requested.
    bool all = true;
    for (const KeyEntry &entry : allKeyEntries(container->category())) {
        const PsDataSpecifier &s = entry.specifier;
        if (!container->setDataFromKeyboard(s.psId, memType, number, s.psBlock, s.psIndex))
            all = false;
    }
    return all;
}

void PsAllParameterHandler::sendAllByBulkDump(PsDataContainer *container, MemType memType, uint number)
{
    if (!container)
        return;
    const QByteArray body = psDataToBinary(container);
    // An empty body means the category has no bit-placement table, or the container was null.
    if (body.isEmpty())
        return;
    sendBulkData({kyv::vyro::comm::BulkDumpData(container->category(), memType, number, body)});
}

bool PsAllParameterHandler::sendAllByBulkDump(const QList<BulkDumpData> &sets)
{
    QList<kyv::vyro::comm::BulkDumpData> blocks;
    for (const BulkDumpData &set : sets) {
        const QByteArray body = psDataToBinary(set.container);
        // Stops at the first set that packs to nothing, including one with a null container,
        // before anything is sent, so the bulk send goes out whole or not at all.
        if (body.isEmpty())
            return false;
        blocks.append(kyv::vyro::comm::BulkDumpData(set.container->category(), set.memType, set.number, body));
    }
    return sendBulkData(blocks);
}

bool PsAllParameterHandler::sendBulkData(const QList<kyv::vyro::comm::BulkDumpData> &blocks)
{
    comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    // An empty list or a missing communicator counts as a failed send.
    if (blocks.isEmpty() || !comm)
        return false;
    return comm->sendBulkData(blocks);
}

QStringList PsAllParameterHandler::getParameterPlacement(Category category)
{
    comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    QStringList lines;
    if (!comm)
        return lines;
    const auto sendSystem = [comm](unsigned short id, uint value, unsigned short index) {
        comm->sendParameter(PS::System, id, value, index, 0, {}, PS::User);
    };
    for (const KeyEntry &entry : allKeyEntries(category)) {
        const PsDataSpecifier &s = entry.specifier;
        // For each key, the category, id, element and each block level (with the level's position
        // as the index) aim the query; bits are then read as index 0 (first) and index 1 (last).
        sendSystem(PsId::System::PsCategory, uint(category), 0);
        sendSystem(PsId::System::TargetId, s.psId, 0);
        sendSystem(PsId::System::TargetIndex, s.psIndex, 0);
        for (qsizetype i = 0; i < s.psBlock.size(); ++i)
            sendSystem(PsId::System::TargetBlock, s.psBlock.at(i), static_cast<unsigned short>(i));
        bool okFirst = false;
        bool okLast = false;
        const uint first = comm->receiveParameter(PS::System, PsId::System::ParameterBitPlacement, 0, 0, {}, PS::User, &okFirst);
        const uint last = comm->receiveParameter(PS::System, PsId::System::ParameterBitPlacement, 1, 0, {}, PS::User, &okLast);
        if (!okFirst || !okLast) {
            // A table with a made-up line would misplace every value packed with it.
            qWarning().noquote() << "bit placement of" << entry.key << "could not be read";
            return QStringList();
        }
        // Each line reads "key,first,last"; for example, key K at bits 12 to 19 gives "K,12,19",
        // which the container's withinRange reads as a width of 8.
        lines.append(entry.key + QLatin1Char(',') + QString::number(first) + QLatin1Char(',') + QString::number(last));
    }
    return lines;
}

QList<QPair<QString, QString>> PsAllParameterHandler::checkStringError(const PsDataContainer *container)
{
    QList<QPair<QString, QString>> errors;
    if (!container)
        return errors;
    PsItemStringTable &table = PsItemStringTable::s_instance;
    const Category category = container->category();
    for (const KeyEntry &entry : allKeyEntries(category)) {
        // Only stored values are checked, never defaults.
        if (!container->existData(entry.key))
            continue;
        const PsDataSpecifier &s = entry.specifier;
        const PsItemStringTable::Key pair(category, s.psId);
        // The delegate is aimed at this container, block and element before the list is read, so
        // the list is the one for this element.
        table.setDelegateMode(pair, container, s.psBlock, int(s.psIndex));
        const QStringList list = table.getList(pair);
        const QString stored = container->data().value(entry.key);
        // An empty list means the parameter has no display strings, and any stored text passes.
        if (!list.isEmpty() && !list.contains(stored))
            errors.append({entry.key, stored});
    }
    return errors;
}

}  // namespace kyv::ted::data
