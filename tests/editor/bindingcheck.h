#pragma once

// Checks a page's binding table against the catalogue. Test folders of page libraries
// run checkRegisteredPages() over every page the registry knows, and through each page
// over its units; a page is covered as soon as its .cpp registers it (and its library's
// objects are linked into the test). Each program compares the class names checked with
// the list of its pages, so that a page whose registration is lost fails the check.

#include "catalogue/psutility.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartsdial.h"
#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QComboBox>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

namespace zqtest {

// The faults of one page's rows and of its sub-units' rows, each naming the page class,
// the part and the fault; empty when every row fits the catalogue. Run it after
// initialize() and reloadListItems().
inline QStringList checkPageBindings(kyv::ted::gui::EditorWidgetBase *page)
{
    namespace PS = kyv::vyro::sysex::PS;
    QStringList faults;
    if (!page)
        return faults;
    const QString pageName = QString::fromLatin1(page->metaObject()->className());
    const PS::Category category = page->category();
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(category);
    for (const kyv::ted::gui::EditorWidgetBase::BoundPart &bound : page->boundParts()) {
        const auto &row = bound.row;
        QWidget *widget = row.part ? row.part->asWidget() : nullptr;
        const QString where =
            QStringLiteral("%1: part %2 (%3), id %4")
                .arg(pageName, widget ? widget->objectName() : QStringLiteral("?"),
                     widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("null"))
                .arg(row.id.id);
        if (!row.part) {
            faults << where + QStringLiteral(": no part");
            continue;
        }
        if (!bound.connected)
            faults << where + QStringLiteral(": change request not connected");
        // Parts named beside the first without their conversion are never bound.
        if ((row.second && !row.pair) || (!row.others.isEmpty() && !row.shared))
            faults << where + QStringLiteral(": further parts on the value without a conversion");
        // Only a dial or a fader takes a row's scale or range; on any other part it would
        // be lost.
        if ((row.scale || row.range) && !dynamic_cast<kyv::ted::gui::EditorPartsDial *>(widget) &&
            !dynamic_cast<kyv::ted::gui::SimpleFader *>(widget))
            faults << where + QStringLiteral(": scale or range on a part that is no dial or fader");
        if (row.id.category != category) {
            faults << where +
                    QStringLiteral(": id of category %1 on a page of category %2")
                        .arg(int(row.id.category))
                        .arg(int(category));
            continue;
        }
        if (int(row.id.id) >= info.attribEntries ||
            PS::PsUtility::idToString(category, row.id.id).isEmpty()) {
            faults << where + QStringLiteral(": no such parameter in %1").arg(info.name);
            continue;
        }
        const PS::ParameterAttrib &attrib = info.attribTable[row.id.id];
        if (row.block.size() != attrib.blockCounts.size()) {
            faults << where +
                    QStringLiteral(": %1 block numbers for a parameter of %2 block levels")
                        .arg(row.block.size())
                        .arg(attrib.blockCounts.size());
        } else {
            for (int level = 0; level < row.block.size(); ++level)
                if (row.block.at(level) >= attrib.blockCounts[level])
                    faults << where +
                            QStringLiteral(": block %1 at level %2 past its %3 blocks")
                                .arg(row.block.at(level))
                                .arg(level)
                                .arg(attrib.blockCounts[level]);
        }
        if (row.index < 0 || row.index >= int(attrib.elementCount))
            faults << where +
                    QStringLiteral(": index %1 past %2 elements").arg(row.index).arg(attrib.elementCount);
        // A list installed for the parameter may be empty for now: the lists a delegate
        // gives can depend on other values (a multi-function key without a target), and a
        // row may say its list is optional.
        if (const auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->count() == 0 &&
            !row.listOptional &&
            !kyv::ted::data::PsItemStringTable::s_instance.existDelegate({category, row.id.id}))
            faults << where + QStringLiteral(": list part without a list");
    }
    for (kyv::ted::gui::EditorWidgetBase *unit : page->subUnits())
        faults += checkPageBindings(unit);
    return faults;
}

// The rows of a page and of all its units, as checkPageBindings walks them.
inline int countBoundRows(const kyv::ted::gui::EditorWidgetBase *page)
{
    int rows = page->boundParts().size();
    for (const kyv::ted::gui::EditorWidgetBase *unit : page->subUnits())
        rows += countBoundRows(unit);
    return rows;
}

// Builds a page as the program does (the container of its category handed over, the
// lists, then initialize()), makes every unit it leaves for a first show, and checks
// all their rows. The container must outlive the page.
inline QStringList buildAndCheckPage(kyv::ted::gui::EditorWidgetBase *page,
                                     kyv::ted::data::PsDataContainer *container)
{
    page->setPsData(container);
    page->reloadListItems();
    page->initialize();
    page->makeAllUnits();
    return checkPageBindings(page);
}

// The class names (without namespace) of a page's units, at every depth.
inline void collectUnitClassNames(const kyv::ted::gui::EditorWidgetBase *page, QSet<QString> &names)
{
    for (const kyv::ted::gui::EditorWidgetBase *unit : page->subUnits()) {
        names.insert(QString::fromLatin1(unit->metaObject()->className()).section(QStringLiteral("::"), -1));
        collectUnitClassNames(unit, names);
    }
}

// Class names as one line, for a comparison that shows them readably.
inline std::string namesLine(const QStringList &names)
{
    return names.join(QLatin1Char(' ')).toStdString();
}

// Every registered page's faults, and the class names of the pages and listed units
// checked, sorted. A unit listed with its page is checked through that page, which must
// reach it.
inline QStringList checkRegisteredPages(QStringList *checked = nullptr)
{
    QStringList faults;
    QStringList names;
    const QList<kyv::ted::gui::EditorPageRegistry::Entry> entries =
        kyv::ted::gui::EditorPageRegistry::entries();
    QHash<QString, QSet<QString>> unitsOfPage;
    for (const kyv::ted::gui::EditorPageRegistry::Entry &entry : entries) {
        if (!entry.pageClassName.isEmpty())
            continue;
        std::unique_ptr<kyv::ted::data::PsDataContainer> container;
        std::unique_ptr<kyv::ted::gui::EditorWidgetBase> page = entry.make();
        if (!page) {
            faults << entry.className + QStringLiteral(": the maker gave no page");
            continue;
        }
        container = std::make_unique<kyv::ted::data::PsDataContainer>(page->category());
        faults += buildAndCheckPage(page.get(), container.get());
        collectUnitClassNames(page.get(), unitsOfPage[entry.className]);
        names << entry.className;
    }
    for (const kyv::ted::gui::EditorPageRegistry::Entry &entry : entries) {
        if (entry.pageClassName.isEmpty())
            continue;
        if (!unitsOfPage.contains(entry.pageClassName))
            faults << entry.className +
                    QStringLiteral(": its page %1 is not registered").arg(entry.pageClassName);
        else if (!unitsOfPage.value(entry.pageClassName).contains(entry.className))
            faults << entry.className +
                    QStringLiteral(": not reached through its page %1").arg(entry.pageClassName);
        else
            names << entry.className;
    }
    if (checked) {
        names.sort();
        *checked = names;
    }
    return faults;
}

}  // namespace zqtest
