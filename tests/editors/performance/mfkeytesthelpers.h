/*
 * Builds the MF-Key page widget on a fresh, unlocked Patch-category container, in the same order
 * the performance page uses, then clears the sends and undo steps that setup produced, so each
 * test counts only its own. A parameter can be read back three ways: as the container's text, as
 * its raw PS value, or as the simulated keyboard's value after everything queued has been drained.
 * choose and chooseTarget pick a combo item by its text and fail the test when that item is not
 * offered. TearDown destroys the page before the container it was handed.
 */
#pragma once

// The MF-Key tab built as the performance page attaches it, on a category 2 container,
// against the simulated keyboard behind the process's communicator.

#include "../../editor/editortesthelpers.h"

#include "catalogue/psids.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/lookupcombobox.h"
#include "editor/undobuffer.h"
#include "editors/performance/patchmultifunctionkeybasewidget.h"
#include "editors/performance/patchmultifunctionkeyunitwidget.h"
#include "formchild.h"
#include "psdata/psdatacontainer.h"

#include <QStringList>

#include <memory>

namespace mfkeytest {

class MfKeyPageTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        container = std::make_unique<kyv::ted::data::PsDataContainer>(kyv::vyro::sysex::PS::Patch);
        container->unlock();
        page = std::make_unique<kyv::ted::gui::PatchMultiFunctionKeyBaseWidget>();
        page->setPsData(container.get());
        // Order matters: list items are loaded first, then the page is initialized, then values
        // are reloaded into the widgets.
        page->reloadListItems();
        page->initialize();
        page->reload();
        // Whatever setup sent or recorded is dropped, so a test sees zero sends and an empty undo
        // history at its start.
        clearSent();
        page->getCurrentUndoBuffer()->clear();
    }
    void TearDown() override
    {
        // The page holds a raw pointer to the container, so it must go first.
        page.reset();
        container.reset();
        EditorKeyboardTest::TearDown();
    }

    // key is a zero-based index into keyUnits, unlike the 1-based zone of
    // PerformancePageTest::unit.
    kyv::ted::gui::PatchMultiFunctionKeyUnitWidget *unit(int key) const { return page->keyUnits().at(key); }

    // What the user does: picks the item of that text (it must exist).
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        // ASSERT_GE returns only from choose; the calling test goes on, but is already marked
        // failed.
        ASSERT_GE(index, 0) << text.toStdString() << " is not offered";
        box->setCurrentIndex(index);
    }
    void chooseTarget(int key, const QString &text)
    {
        // The combo is found by its object name "target" inside that key's unit.
        choose(formChild<kyv::ted::gui::LookupComboBox>(unit(key), "target"), text);
    }

    QString stored(kyv::vyro::sysex::PS::ParamId id, unsigned short key) const
    {
        // key is the single block number, so the first key reads block 0.
        return container->getData(id.id, {key}, 0);
    }
    unsigned int storedRaw(kyv::vyro::sysex::PS::ParamId id, unsigned short key) const
    {
        return container->getDataAsPsValue(id.id, {key}, 0);
    }
    // What the keyboard holds, once everything sent has arrived.
    unsigned int onKeyboard(kyv::vyro::sysex::PS::ParamId id, unsigned short key)
    {
        // Messages still queued would otherwise leave the keyboard showing an older value.
        drain();
        return keyboard->parameter(kyv::vyro::sysex::PS::Patch, id.id, 0, kyv::vyro::sysex::PS::User, 0,
                                   {key});
    }
    static QStringList items(QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    std::unique_ptr<kyv::ted::data::PsDataContainer> container;
    std::unique_ptr<kyv::ted::gui::PatchMultiFunctionKeyBaseWidget> page;
};

}  // namespace mfkeytest
