#include "psdata/setvaluefit.h"

#include "catalogue/psutility.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QList>
#include <QPair>

#include <algorithm>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

namespace {

// Past every range a parameter can have (32 bits); longer numbers stop growing here.
constexpr quint64 kSetValueFitBeyond = quint64(1) << 40;

// A whole decimal number, as every reader of a value takes one: blanks around it, an
// optional sign, then digits only, of any length. `negative` is set for a number below
// zero ("-0" is zero); `magnitude` stops at kSetValueFitBeyond.
bool setValueFitWhole(const QString &text, bool &negative, quint64 &magnitude)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool minus = false;
    if (!trimmed.isEmpty() && (trimmed.at(0) == QLatin1Char('+') || trimmed.at(0) == QLatin1Char('-'))) {
        minus = trimmed.at(0) == QLatin1Char('-');
        at = 1;
    }
    if (at >= trimmed.size())
        return false;
    quint64 value = 0;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed.at(at);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = std::min(value * 10 + quint64(c.unicode() - '0'), kSetValueFitBeyond);
    }
    negative = minus && value != 0;
    magnitude = value;
    return true;
}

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

}  // namespace

QStringList fitValuesToRanges(PsDataContainer *container)
{
    QStringList changes;
    if (!container)
        return changes;
    const PS::Category category = container->category();
    PsItemStringTable &table = PsItemStringTable::s_instance;
    struct Fit {
        uint id;
        PsDataContainer::BlockNumber block;
        uint index;
        QString text;
    };
    QList<Fit> fits;
    for (const PsAllParameterHandler::KeyEntry &entry : PsAllParameterHandler::allKeyEntries(category)) {
        const auto stored = container->data().constFind(entry.key);
        if (stored == container->data().constEnd())
            continue;
        const auto &s = entry.specifier;
        const QString &text = stored.value();
        quint64 low = 0;
        quint64 high = 0;
        if (!setValueFitRange(category, entry.key, s.psId, low, high))
            continue;

        const PsItemStringTable::Key listKey(category, s.psId);
        const bool listed = table.isValid(listKey) && table.existDelegate(listKey);
        if (listed) {
            table.setDelegateMode(listKey, container, s.psBlock, int(s.psIndex));
            if (!table.getList(listKey).isEmpty()) {
                bool ok = false;
                bool fromNumber = false;
                table.psValue(listKey, text, &ok, &fromNumber);
                if (ok && !fromNumber)
                    continue;  // an item of its list: a value by its making
            }
        }

        bool negative = false;
        quint64 magnitude = 0;
        QString fitted;
        if (setValueFitWhole(text, negative, magnitude)) {
            const uint value = uint(negative ? low : std::clamp(magnitude, low, high));
            if (text == QString::number(value))
                continue;  // a plain number inside the range
            fitted = container->psValueToString(category, s.psId, value, s.psBlock, s.psIndex);
            // A list's text stands for the value only when it reads back as that value.
            if (container->stringToPsValue(fitted, s.psId, s.psBlock, s.psIndex) != value)
                fitted = QString::number(value);
            if (fitted == text)
                continue;
        } else if (listed) {
            // A text its list lacks (or a list not read this run) is left out of the sends
            // and told there; it may be an item of a list read later.
            continue;
        } else {
            // No number: every reader takes the parameter's default for it.
            fitted = container->defaultPsString(entry.key);
        }
        fits.append({s.psId, s.psBlock, s.psIndex, fitted});
        changes.append(PS::PsUtility::idToString(category, s.psId) + QLatin1Char(' ') + text +
                       QStringLiteral(" -> ") + fitted);
    }
    if (fits.isEmpty())
        return changes;
    // Stored as a load stores: on a copy that neither sends nor signals, nor passes the
    // values on to linked sets, then taken back whole.
    PsDataContainer copy(category);
    copy.assign(container);
    copy.unlock();
    copy.changeLoadingState(true);
    for (const Fit &fit : std::as_const(fits))
        copy.setData(fit.text, fit.id, fit.block, fit.index, false);
    copy.changeLoadingState(false);
    container->assign(&copy);
    return changes;
}

QString fittedValuesNote(const QString &fileName, const QStringList &changes)
{
    if (changes.isEmpty())
        return QString();
    QStringList shown = changes.mid(0, 3);
    if (changes.size() > shown.size())
        shown.append(QStringLiteral("..."));
    return QStringLiteral("%1: %2 value(s) lay outside their ranges and were set to the nearest value they "
                          "can take: %3.")
        .arg(fileName, QString::number(changes.size()), shown.join(QStringLiteral(", ")));
}

}  // namespace kyv::ted::data
