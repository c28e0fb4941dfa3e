#pragma once

// Comparing a page whose units are made when first shown with the same page made at
// once: the process-wide lists and special defaults start from the fixed lists alone
// for each build, and a page's state is everything its containers hold and its parts
// show.

#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QComboBox>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace zqtest {

// The process-wide lists and special defaults as in a process that has built nothing
// yet: the string table's fixed lists alone (the test's ProcessStateGuard puts the
// process's back).
inline void freshProcessLists()
{
    kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    kyv::ted::data::PsDataContainer::setSpecialAttributes({});
}

// Raw values as a load from the keyboard or a file brings them: each converted to its
// text through the lists installed now.
inline void loadRawValues(kyv::ted::data::PsDataContainer *container,
                          const QList<QPair<QString, uint>> &values)
{
    kyv::ted::data::PsAllParameterHandler::setData(container, values, false);
    kyv::ted::data::PsAllParameterHandler::setData(container, values, true);
}

// Every value of the container's category as the container reads it now (stored or
// default), under `prefix`.
inline void addContainerState(QMap<QString, QString> &state, const QString &prefix,
                              const kyv::ted::data::PsDataContainer *container)
{
    if (!container)
        return;
    QStringList keys = kyv::ted::data::PsAllParameterHandler::makeAllKeyList(container->category());
    keys += container->data().keys();
    for (const QString &key : std::as_const(keys))
        state.insert(prefix + QStringLiteral("|data|") + key, container->getData(key));
}

// What every bound part of the page and its units shows (its list's length too), by
// key; parts bound to one key are listed in sorted order.
inline void addPartsState(QMap<QString, QString> &state, const QString &prefix,
                          kyv::ted::gui::EditorWidgetBase *page)
{
    QMap<QString, QStringList> shown;
    for (kyv::ted::gui::EditorPartsMixin *part : page->allPartsList()) {
        QString text = part->getWidgetValueAsString();
        if (const auto *box = qobject_cast<const QComboBox *>(part->asWidget()))
            text += QStringLiteral(" (%1 items)").arg(box->count());
        shown[page->getPsKeyFromParts(part->asWidget())].append(text);
    }
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        std::sort(it->begin(), it->end());
        state.insert(prefix + QStringLiteral("|shown|") + it.key(), it->join(QStringLiteral(" / ")));
    }
}

// The entries in which two states differ, one line each, for a readable failure.
inline QStringList stateDifferences(const QMap<QString, QString> &late, const QMap<QString, QString> &eager)
{
    QStringList lines;
    QStringList keys = late.keys() + eager.keys();
    keys.removeDuplicates();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : std::as_const(keys)) {
        const auto a = late.constFind(key);
        const auto b = eager.constFind(key);
        const QString lateText = a == late.constEnd() ? QStringLiteral("<none>") : *a;
        const QString eagerText = b == eager.constEnd() ? QStringLiteral("<none>") : *b;
        if (lateText != eagerText)
            lines << QStringLiteral("%1: late \"%2\", made at once \"%3\"").arg(key, lateText, eagerText);
    }
    return lines;
}

}  // namespace zqtest
