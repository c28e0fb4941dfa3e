#pragma once

// A stand-alone page built as its editor window builds it, against the simulated
// keyboard, and the copy buffers a page's invisible copy entries fill.

#include "../../editor/editortesthelpers.h"

#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QAction>
#include <QMap>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace pagetest {

// A user's move of a fader to `value` (its raw value): the fader asks once for it, as a
// drag, a wheel turn or a typed number does.
inline void moveFader(kyv::ted::gui::SimpleFader *fader, quint64 value)
{
    fader->setValue(value);
}

// The action of a part's context menu with that text; null (and a failure) when there is
// none.
inline QAction *menuAction(kyv::ted::gui::EditorPartsMixin *part, const QString &text)
{
    for (QAction *action : part->contextMenu()->actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

// A user's choice of "Default" in a part's context menu.
inline void chooseDefault(kyv::ted::gui::EditorPartsMixin *part)
{
    if (QAction *action = menuAction(part, QStringLiteral("Default")))
        action->trigger();
}

template<class Page> class PageTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
    }
    void TearDown() override
    {
        page.reset();
        EditorKeyboardTest::TearDown();
    }
    // The window's order: a container that starts locked, data, lists, initialize,
    // then unlocked.
    void build()
    {
        page = std::make_unique<Page>();
        container = new kyv::ted::data::PsDataContainer(page->category(), page.get());
        page->setPsData(container);
        page->reloadListItems();
        page->initialize();
        container->unlock();
        clearSent();
    }
    // Runs the page's copy entry of that name and pattern, as its action would.
    void copyGroup(kyv::ted::gui::EditorWidgetBase *on, const QString &name, const QString &pattern)
    {
        QAction action;
        action.setProperty("CopyDataKey", name);
        action.setProperty("RegExpText", pattern);
        QObject::connect(&action, SIGNAL(triggered()), on, SLOT(copyData()));
        action.trigger();
    }
    QString data(const QString &key) const { return container->getData(key); }
    // Puts values into the page's data as a receive does (nothing sent, no undo step)
    // and shows them.
    void storeQuietly(const QMap<QString, QString> &extra)
    {
        QMap<QString, QString> values = container->data();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            values.insert(it.key(), it.value());
        container->setDumpedDataWithChangedSignal(values);
        page->reload();
    }

    std::unique_ptr<Page> page;
    kyv::ted::data::PsDataContainer *container = nullptr;
};

}  // namespace pagetest
