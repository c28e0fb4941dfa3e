#pragma once

// A stand-alone page built as its editor window builds it, against the simulated
// keyboard, and the copy buffers a page's invisible copy entries fill.

#include "../../editor/editortesthelpers.h"

#include "editor/editorpartsmixin.h"
#include "editor/editorwidgetbase.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/pitchenvelopeeditorwindow.h"

#include <QAction>
#include <QMap>
#include <QMenu>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace pagetest {

// Faders that show one stored value, in row order; the second null where the value has
// one fader.
using StoredValueFaders = std::array<kyv::ted::gui::SimpleFader *, 2>;

// One value shown by faders of a page: the page that shows it, where the value is stored,
// values the page needs first (a wave format), and its faders.
struct FaderShownValue {
    const char *name;
    std::function<std::unique_ptr<kyv::ted::gui::EditorWidgetBase>()> make;
    kyv::vyro::sysex::PS::ParamId id;
    QVector<unsigned short> block;
    QList<std::pair<kyv::vyro::sysex::PS::ParamId, const char *>> first;
    std::function<StoredValueFaders(kyv::ted::gui::EditorWidgetBase &page)> faders;
};

inline StoredValueFaders fadersNamed(QObject &on, const char *first, const char *second)
{
    return {on.findChild<kyv::ted::gui::SimpleFader *>(QLatin1String(first)),
            second ? on.findChild<kyv::ted::gui::SimpleFader *>(QLatin1String(second)) : nullptr};
}

// The level faders of the second step (Attack) of the page's pitch envelope window.
inline StoredValueFaders envelopeStepLevelFaders(kyv::ted::gui::EditorWidgetBase &page)
{
    auto *window = page.findChild<kyv::ted::gui::PitchEnvelopeEditorWindow *>();
    if (!window || window->stepUnits().size() < 2)
        return {nullptr, nullptr};
    return fadersNamed(*window->stepUnits().at(1), "coarse", "fine");
}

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

// The row of `rows` named `name`; the first (and a failure) when none is.
template<class Row, std::size_t N> const Row &namedRow(const Row (&rows)[N], const char *name)
{
    for (const Row &row : rows)
        if (qstrcmp(row.name, name) == 0)
            return row;
    ADD_FAILURE() << "no row " << name;
    return rows[0];
}

// A test of one value shown by faders (FaderShownValue) on its page.
class FaderValueTest : public zqtest::EditorKeyboardTest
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
    // The value's page built as its editor window builds it, then the values it needs
    // first and the value itself stored as a loaded file brings them, and shown; nothing
    // sent so far is kept.
    void build(const FaderShownValue &shown, const QString &value)
    {
        described = &shown;
        page = shown.make();
        container = new kyv::ted::data::PsDataContainer(page->category(), page.get());
        page->setPsData(container);
        page->reloadListItems();
        page->initialize();
        container->unlock();
        for (const auto &[id, text] : shown.first)
            container->setData(QString::fromLatin1(text), id.id, {}, 0, false);
        container->setData(value, shown.id.id, shown.block, 0, false);
        page->reload();
        clearSent();
    }

    const FaderShownValue *described = nullptr;
    std::unique_ptr<kyv::ted::gui::EditorWidgetBase> page;
    kyv::ted::data::PsDataContainer *container = nullptr;
};

}  // namespace pagetest
