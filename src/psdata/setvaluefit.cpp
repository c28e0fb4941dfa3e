#include "psdata/setvaluefit.h"

#include "catalogue/psutility.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/wholenumber.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <iterator>
#include <optional>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

namespace {

// The range of a parameter's raw values: the catalogue's, or the special one registered
// for the key, and never past what its bits carry. False when there is none to fit into.
bool setValueFitRange(PS::Category category, const QString &key, uint id, quint64 &low, quint64 &high)
{
    const PS::ParameterAttrib *special = PsDataContainer::specialAttribute(key);
    const PS::ParameterAttrib attribute = special ? *special : PsGetParameterAttrib(category, id);
    // Raw values are unsigned; a negative maximum is the all-bits-set one of 32 bits.
    low = attribute.minValue < 0 ? 0u : quint64(attribute.minValue);
    high = attribute.maxValue < 0 ? quint64(0xFFFFFFFFu) : quint64(attribute.maxValue);
    if (attribute.bitWidth > 0 && attribute.bitWidth < 32)
        high = std::min(high, (quint64(1) << attribute.bitWidth) - 1u);
    return high >= low;
}

// Up to this many readings of a set: a value read anew changes what a list that follows it
// holds, and those lists are read again; a set settles after two.
constexpr int kSetValueFitSweeps = 8;

struct SetValueFitKind {
    SetValueReading how;
    const char *tag;  // ends each line of this kind
    const char *told;  // what the note says of the values of this kind
};

constexpr SetValueFitKind kSetValueFitKinds[] = {
    {SetValueReading::Nearest, " (outside its range)",
     "lay outside their ranges and were set to the nearest value they can take"},
    {SetValueReading::Plain, " (not written plainly)",
     "were numbers not written plainly and are written plainly"},
    {SetValueReading::NotANumber, " (not a whole number)",
     "were no whole numbers and were set to their defaults"},
    {SetValueReading::NotAnItem, " (not an item of its list)",
     "were not items of their lists and were set to their defaults"},
    {SetValueReading::ListItem, " (the number of an item of its list)",
     "were numbers of items of their lists and were set to those items"},
};

struct SetValueFitRead {
    QString text;
    SetValueReading how;
};

// The one text `text` reads as for the entry, judged by the lists as they are for `set`;
// nothing when it stays as it is.
std::optional<SetValueFitRead> setValueFitReadOne(const PsDataContainer &set,
                                                  const PsAllParameterHandler::KeyEntry &entry,
                                                  const QString &text, SetValueLists lists)
{
    const PS::Category category = set.category();
    const auto &s = entry.specifier;
    quint64 low = 0;
    quint64 high = 0;
    if (!setValueFitRange(category, entry.key, s.psId, low, high))
        return std::nullopt;
    const std::optional<WholeNumber> number = WholeNumber::read(text, 10);
    const bool whole = number.has_value();
    const bool negative = whole && number->negative;
    const quint64 magnitude = whole ? number->magnitude : 0;
    const auto toDefault = [&](SetValueReading how) -> std::optional<SetValueFitRead> {
        const QString fallback = set.defaultPsString(entry.key);
        if (fallback == text)
            return std::nullopt;
        return SetValueFitRead{fallback, how};
    };

    PsItemStringTable &table = PsItemStringTable::s_instance;
    const PsItemStringTable::Key listKey(category, s.psId);
    const bool listed = table.isValid(listKey) && table.existDelegate(listKey);
    if (listed) {
        table.setDelegateMode(listKey, &set, s.psBlock, int(s.psIndex));
        const QStringList items = table.getList(listKey);
        if (!items.isEmpty()) {
            bool ok = false;
            bool fromNumber = false;
            table.psValue(listKey, text, &ok, &fromNumber);
            if (ok && !fromNumber)
                return std::nullopt;  // an item of its list: a value by its making
        }
        if (lists == SetValueLists::ByItems && table.hasReadList(listKey)) {
            // A box shows a number as the item at that position, the keyboard takes it as
            // the value: read as the item the list has for the value.
            if (!whole || negative || magnitude > quint64(0xFFFFFFFFu))
                return toDefault(SetValueReading::NotAnItem);
            const uint value = uint(magnitude);
            const qsizetype row = table.row(listKey, value);
            if (row < 0 || row >= items.size())
                return toDefault(SetValueReading::NotAnItem);
            // The item stands for the number only where every reader finds it at the
            // number's row. A text the list holds at many rows ("/NA" of every empty set,
            // a repeated table name) is read back, and found by the page's box, at its
            // first row: at a later row the number is the only text that keeps that row,
            // and it stays a number like any other.
            const QString &item = items.at(row);
            if (items.indexOf(item) == row) {
                if (text == QString::number(value) && row == qsizetype(value))
                    return std::nullopt;  // the item stands at its value's position: both read it
                return SetValueFitRead{item, SetValueReading::ListItem};
            }
        }
        // A list without items, or whose file was not read, or whose item for the number
        // stands at an earlier row too: a number stands for itself.
    }

    if (!whole) {
        if (listed && lists == SetValueLists::AsNumbers)
            return std::nullopt;  // perhaps an item of a list read later
        // No number: every reader takes the parameter's default for it (a list whose file
        // was not read has no item for a word either).
        const bool itemsMissing = listed && !table.getList(listKey).isEmpty();
        return toDefault(itemsMissing ? SetValueReading::NotAnItem : SetValueReading::NotANumber);
    }
    const uint value = uint(negative ? low : std::clamp(magnitude, low, high));
    if (text == QString::number(value))
        return std::nullopt;  // a plain number inside the range
    QString fitted = set.psValueToString(category, s.psId, value, s.psBlock, s.psIndex);
    // A list's text stands for the value only when it reads back as that value.
    if (set.stringToPsValue(fitted, s.psId, s.psBlock, s.psIndex) != value)
        fitted = QString::number(value);
    if (fitted == text)
        return std::nullopt;
    const bool inside = !negative && magnitude >= low && magnitude <= high;
    return SetValueFitRead{fitted, inside ? SetValueReading::Plain : SetValueReading::Nearest};
}

const SetValueFitKind &setValueFitKind(SetValueReading how)
{
    for (const SetValueFitKind &kind : kSetValueFitKinds)
        if (kind.how == how)
            return kind;
    return kSetValueFitKinds[0];
}

// The first few values of one kind, then "..." when there are more.
QString setValueFitShown(const QStringList &lines)
{
    QStringList shown = lines.mid(0, 3);
    if (lines.size() > shown.size())
        shown.append(QStringLiteral("..."));
    return shown.join(QStringLiteral(", "));
}

}  // namespace

QString fittedValueLine(const QString &name, const QString &stored, const QString &read, SetValueReading how)
{
    return name + QLatin1Char(' ') + stored + QStringLiteral(" -> ") + read +
        QLatin1String(setValueFitKind(how).tag);
}

QStringList fitValuesToRanges(PsDataContainer *container, SetValueLists lists)
{
    QStringList changes;
    if (!container)
        return changes;
    const PS::Category category = container->category();
    PsItemStringTable &table = PsItemStringTable::s_instance;
    using Entry = PsAllParameterHandler::KeyEntry;
    const QVector<Entry> &entries = PsAllParameterHandler::allKeyEntries(category);
    // The values no list depends on first, then those whose lists follow other values.
    QList<const Entry *> order;
    for (const bool following : {false, true})
        for (const Entry &entry : entries)
            if (table.readsOtherValues(PsItemStringTable::Key(category, entry.specifier.psId)) == following)
                order.append(&entry);

    // Read on a copy that neither sends nor signals, nor passes the values on to linked
    // sets, each value as the values read before it left the set; taken back whole.
    PsDataContainer copy(category);
    copy.assign(container);
    copy.unlock();
    QHash<QString, SetValueReading> readAs;
    {
        copy.changeLoadingState(true);
        for (int sweep = 0; sweep < kSetValueFitSweeps; ++sweep) {
            bool changed = false;
            for (const Entry *entry : std::as_const(order)) {
                const auto stored = copy.data().constFind(entry->key);
                if (stored == copy.data().constEnd())
                    continue;
                const std::optional<SetValueFitRead> read =
                    setValueFitReadOne(copy, *entry, stored.value(), lists);
                if (!read)
                    continue;
                const auto &s = entry->specifier;
                copy.setData(read->text, s.psId, s.psBlock, s.psIndex, false);
                readAs.insert(entry->key, read->how);
                changed = true;
            }
            if (!changed)
                break;
        }
        copy.changeLoadingState(false);
    }
    for (const Entry &entry : entries) {
        const auto before = container->data().constFind(entry.key);
        if (before == container->data().constEnd())
            continue;
        const QString after = copy.data().value(entry.key);
        if (after == before.value())
            continue;
        changes.append(fittedValueLine(PS::PsUtility::idToString(category, entry.specifier.psId),
                                       before.value(), after, readAs.value(entry.key)));
    }
    if (!changes.isEmpty())
        container->assign(&copy);
    return changes;
}

QString fittedValuesNote(const QString &fileName, const QStringList &changes)
{
    if (changes.isEmpty())
        return QString();
    // Lines of each kind in the order of the kinds; lines of no kind known here last.
    constexpr qsizetype kinds = std::size(kSetValueFitKinds);
    QList<QStringList> groups(kinds + 1);
    for (const QString &line : changes) {
        qsizetype group = kinds;
        for (qsizetype k = 0; k < kinds; ++k) {
            if (line.endsWith(QLatin1String(kSetValueFitKinds[k].tag))) {
                group = k;
                break;
            }
        }
        groups[group].append(group < kinds ? line.chopped(qsizetype(qstrlen(kSetValueFitKinds[group].tag)))
                                           : line);
    }
    const auto told = [](qsizetype group) {
        return group < kinds ? QLatin1String(kSetValueFitKinds[group].told)
                             : QLatin1String("were changed as they were read");
    };
    QList<qsizetype> present;
    for (qsizetype g = 0; g <= kinds; ++g)
        if (!groups.at(g).isEmpty())
            present.append(g);
    if (present.size() == 1) {
        return QStringLiteral("%1: %2 value(s) %3: %4.")
            .arg(fileName, QString::number(changes.size()), told(present.first()),
                 setValueFitShown(groups.at(present.first())));
    }
    QString note = QStringLiteral("%1: %2 value(s) were read otherwise than the file writes them.")
                       .arg(fileName, QString::number(changes.size()));
    for (const qsizetype g : std::as_const(present)) {
        note += QStringLiteral(" %1 value(s) %2: %3.")
                    .arg(QString::number(groups.at(g).size()), told(g), setValueFitShown(groups.at(g)));
    }
    return note;
}

}  // namespace kyv::ted::data
