/*
 * Builds a DSP page, or a tone DSP page, in the order its host uses, then gives tests helpers to
 * find its parts by object name, choose an algorithm as a user would, read stored values and list
 * the parameter sends made since the last clear. Every helper uses page and container, so build()
 * must run first. The container is parented to the page, so resetting the page also deletes it,
 * and TearDown does that before the base class's teardown runs.
 */
#pragma once

// A DSP page built as its host builds it, against the simulated keyboard.

#include "dsptestfiles.h"

#include "../../editor/editortesthelpers.h"

#include "catalogue/psids.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartslineedit.h"
#include "editor/lookupcombobox.h"
#include "editor/undobuffer.h"
#include "editors/dsp/dspalgorithmcombobox.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/dsp/dspparameter7unitwidget.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "midi/sysex.h"
#include "psdata/psdatacontainer.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

namespace dsppagetest {

namespace PS = kyv::vyro::sysex::PS;

class DspPageFixture : public zqtest::EditorKeyboardTest
{
protected:
    void TearDown() override
    {
        page.reset();
        zqtest::EditorKeyboardTest::TearDown();
    }

    // Construct, container, setPsData, lists, initialize; then unlocked and reloaded
    // as when the host shows data.
    void build(bool tone = false, const QString &list = QStringLiteral(":/dsp/dsp.lst"))
    {
        // Resetting deletes any page from an earlier build, along with the container parented to
        // it.
        page.reset(tone ? new kyv::ted::gui::ToneDspEditorWidget : new kyv::ted::gui::DspEditorWidget);
        page->m_dspListResourcePath = list;
        container = new kyv::ted::data::PsDataContainer(tone ? PS::Tone : PS::Dsp, page.get());
        // The spy is attached before setPsData, list loading and initialize, so it also records
        // algorithmTypeChanged emissions caused by building the page.
        typeChanges = std::make_unique<QSignalSpy>(page.get(), &kyv::ted::gui::DspEditorWidget::algorithmTypeChanged);
        page->setPsData(container);
        page->reloadListItems();
        page->initialize();
        // The container is unlocked only after initialize, and reload then shows its data as the
        // host would.
        container->unlock();
        page->reload();
        QCoreApplication::processEvents();
    }

    template <class T>
    T *part(const char *name) const
    {
        // Returns null when no child of type T has that object name.
        return page->findChild<T *>(QString::fromLatin1(name));
    }
    kyv::ted::gui::DspAlgorithmComboBox *algorithm() const
    {
        return part<kyv::ted::gui::DspAlgorithmComboBox>("algorithm");
    }
    QStringList algorithmItems() const
    {
        QStringList items;
        for (int i = 0; i < algorithm()->count(); ++i)
            items << algorithm()->itemText(i);
        return items;
    }
    // Chooses an algorithm as the user does.
    void choose(const QString &name)
    {
        // If findText finds no match it returns -1, so the combo is left with no selection.
        algorithm()->setCurrentIndex(algorithm()->findText(name));
        QCoreApplication::processEvents();
    }
    // An empty block and index 0 address the parameter's first instance.
    QString stored(unsigned id, QVector<unsigned short> block = {}, unsigned index = 0) const
    {
        return container->getData(id, block, index);
    }
    // The parameter sends (IPS) since the last clear, as (category, id, value).
    QList<std::array<unsigned, 3>> sends()
    {
        // Waits for the simulated keyboard to finish so that no late message is missed. Only IPS
        // messages are kept.
        drain();
        QList<std::array<unsigned, 3>> out;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.action == kyv::vyro::sysex::IPS)
                out.append({unsigned(m.category), m.id, m.value});
        return out;
    }

    std::unique_ptr<kyv::ted::gui::DspEditorWidget> page;
    kyv::ted::data::PsDataContainer *container = nullptr;
    std::unique_ptr<QSignalSpy> typeChanges;
};

}  // namespace dsppagetest
