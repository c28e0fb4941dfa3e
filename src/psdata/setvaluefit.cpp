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

// The number a stored text stands for, when it is one: a plain decimal number, or, for a
// parameter with a list, a number the list has no item for. A list item is a value of
// its parameter by its making; every other text is left to the readers' defaults.
bool setValueFitNumber(const PsDataContainer &container, const QString &text, uint id,
                       const PsDataContainer::BlockNumber &block, uint index, uint &number)
{
    PsItemStringTable &table = PsItemStringTable::s_instance;
    const PsItemStringTable::Key key(container.category(), id);
    if (table.isValid(key) && table.existDelegate(key)) {
        table.setDelegateMode(key, &container, block, int(index));
        if (!table.getList(key).isEmpty()) {
            bool ok = false;
            bool fromNumber = false;
            const uint value = table.psValue(key, text, &ok, &fromNumber);
            if (!ok || !fromNumber)
                return false;
            number = value;
            return true;
        }
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (ok)
        number = value;
    return ok;
}

}  // namespace

QStringList fitValuesToRanges(PsDataContainer *container)
{
    QStringList changes;
    if (!container)
        return changes;
    const PS::Category category = container->category();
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
        uint number = 0;
        if (!setValueFitNumber(*container, stored.value(), s.psId, s.psBlock, s.psIndex, number))
            continue;
        const PS::ParameterAttrib *special = PsDataContainer::specialAttribute(entry.key);
        const PS::ParameterAttrib attribute = special ? *special : PsGetParameterAttrib(category, s.psId);
        // Raw values are unsigned; a negative maximum is the all-bits-set one of 32 bits.
        quint64 low = attribute.minValue < 0 ? 0u : quint64(attribute.minValue);
        quint64 high = attribute.maxValue < 0 ? quint64(0xFFFFFFFFu) : quint64(attribute.maxValue);
        if (attribute.bitWidth > 0 && attribute.bitWidth < 32)
            high = std::min(high, (quint64(1) << attribute.bitWidth) - 1u);
        if (high < low)
            continue;  // no range to fit into
        if (number >= low && number <= high)
            continue;
        const uint fitted = uint(std::clamp(quint64(number), low, high));
        const QString text = container->psValueToString(category, s.psId, fitted, s.psBlock, s.psIndex);
        fits.append({s.psId, s.psBlock, s.psIndex, text});
        changes.append(PS::PsUtility::idToString(category, s.psId) + QLatin1Char(' ') + stored.value() +
                       QStringLiteral(" -> ") + text);
    }
    if (fits.isEmpty())
        return changes;
    // Stored as a load stores: on a copy that neither sends nor signals, nor passes the
    // values on to linked sets, then taken back whole.
    PsDataContainer fitted(category);
    fitted.assign(container);
    fitted.unlock();
    fitted.changeLoadingState(true);
    for (const Fit &fit : std::as_const(fits))
        fitted.setData(fit.text, fit.id, fit.block, fit.index, false);
    fitted.changeLoadingState(false);
    container->assign(&fitted);
    return changes;
}

}  // namespace kyv::ted::data
