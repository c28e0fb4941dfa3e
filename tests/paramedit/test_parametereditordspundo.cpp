// The undo and redo of a DSP algorithm choice on the Parameter Edit page, on both pages
// that show a DSP (the DSP tab and a tone's DSP editor), with the tab's whole-set send
// between the choice and the step: the keyboard ends holding what the page shows.
#include "parameditortesthelpers.h"

#include "editor/editorpartsmixin.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/dsp/dspparameter7unitwidget.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "paramedit/parametereditorrootwidget.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using kyv::ped::gui::ParameterEditorPage;
using kyv::ped::gui::ParameterEditorRootWidget;
using kyv::ped::gui::ParameterEditorWidget;
using kyv::ted::gui::DspEditorWidget;
using kyv::ted::gui::DspParameter7UnitWidget;

namespace {

class ParamEditDspUndoTest : public zqtest::ParamEditTabTest
{
protected:
    void SetUp() override
    {
        ParamEditTabTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        root = std::make_unique<ParameterEditorRootWidget>();
        root->initialize();
        root->buildAllTabs();
        for (PS::Category edited : {PS::Tone, PS::Dsp, PS::Melody})
            putUserAreaRaw(edited, 0, {});
    }
    void TearDown() override
    {
        root.reset();
        ParamEditTabTest::TearDown();
    }
    ParameterEditorWidget *tabOf(const char *name) const
    {
        return root->findChild<ParameterEditorWidget *>(QLatin1String(name));
    }
    static void click(ParameterEditorWidget *tab, const char *button)
    {
        auto *tool = tab->findChild<QToolButton *>(QLatin1String(button));
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isEnabled()) << button;
        tool->click();
        QCoreApplication::processEvents();
    }
    static void choose(DspEditorWidget *page, const char *name)
    {
        auto *box = page->findChild<QComboBox *>(QStringLiteral("algorithm"));
        const int index = box->findText(QLatin1String(name));
        ASSERT_GE(index, 0) << name;
        box->setCurrentIndex(index);
        QCoreApplication::processEvents();
        ASSERT_EQ(page->container()->getData(page->algorithmId().id, {}, 0), QLatin1String(name));
    }
    // The stored text of each element the page shows a parameter for.
    static QMap<unsigned, QString> shownElements(DspEditorWidget *page)
    {
        QMap<unsigned, QString> values;
        for (DspParameter7UnitWidget *unit : page->parameter7Units()) {
            const auto element = unsigned(unit->index());
            if (unit->isValid())
                values.insert(element, page->container()->getData(page->parameter7Id().id, {}, element));
        }
        return values;
    }
    // The page stores `values` for the algorithm `name` and shows them; the keyboard's
    // memory holds each as the page sends it; since the last clear, the algorithm and
    // each shown value went out once, any other element at most once.
    void expectKeyboardAsShown(DspEditorWidget *page, const char *name, const QMap<unsigned, QString> &values)
    {
        kyv::ted::data::PsDataContainer *data = page->container();
        const auto category = PS::Category(page->category());
        const unsigned id = page->parameter7Id().id;
        EXPECT_EQ(data->getData(page->algorithmId().id, {}, 0), QLatin1String(name));
        EXPECT_EQ(shownElements(page), values) << "stored";
        drain();
        int algorithms = 0;
        QMap<unsigned, int> parameters;
        for (const zqtest::ParamMessage &m : sentParams()) {
            if (m.action != kyv::vyro::sysex::IPS || m.category != int(category))
                continue;
            algorithms += m.id == page->algorithmId().id ? 1 : 0;
            if (m.id == id)
                ++parameters[m.index];
        }
        EXPECT_EQ(algorithms, 1);
        const unsigned number = unsigned(data->number());
        EXPECT_EQ(keyboard->parameter(category, page->algorithmId().id, 0, data->memType(), number),
                  data->getDataAsPsValue(page->algorithmId().id, {}, 0));
        for (DspParameter7UnitWidget *unit : page->parameter7Units()) {
            const auto element = unsigned(unit->index());
            SCOPED_TRACE(testing::Message() << "element " << element);
            if (!unit->isValid()) {
                EXPECT_LE(parameters.value(element), 1);
                continue;
            }
            EXPECT_EQ(parameters.value(element), 1) << "sent once";
            kyv::ted::gui::EditorPartsMixin *part = unit->currentParameterParts();
            ASSERT_NE(part, nullptr);
            const QString stored = data->getData(id, {}, element);
            EXPECT_EQ(part->getWidgetValueAsString(), stored) << "shown";
            EXPECT_EQ(keyboard->parameter(category, id, element, data->memType(), number),
                      data->stringToPsValue(stored, id, {}, element))
                << "held by the keyboard as " << stored.toStdString();
        }
    }

    std::unique_ptr<ParameterEditorRootWidget> root;
};

}  // namespace

// Choose "Reflection", then an algorithm with more parameters, one of them named (an LFO
// waveform whose default is "TRI"); a whole-set send of the tab then packs those the
// set holds under the algorithm it holds at that time. The undo or redo that follows
// leaves the keyboard holding every value the page shows, each sent once.
TEST_F(ParamEditDspUndoTest, AnAlgorithmChoicesUndoOrRedoAfterASendLeavesTheKeyboardAsThePageShows)
{
    ParameterEditorWidget *toneTab = tabOf("tabTone");
    ParameterEditorWidget *dspTab = tabOf("tabDsp");
    // Part 1 plays a melody tone, whose DSP takes the ordinary algorithms; the Tone tab
    // shows that tone.
    ASSERT_TRUE(toneTab->onSelectData(PS::Melody, PS::Preset, 0));
    QCoreApplication::processEvents();
    auto *tonePage = qobject_cast<kyv::ted::gui::ToneEditorWidget *>(
        qobject_cast<ParameterEditorPage *>(toneTab->pages()->currentWidget())->m_editorWidgets.last());
    ASSERT_NE(tonePage, nullptr);
    auto *dspPage = qobject_cast<DspEditorWidget *>(dspTab->getEditorWidget(PS::Dsp));
    ASSERT_NE(dspPage, nullptr);

    const struct {
        const char *host;
        ParameterEditorWidget *tab;
        DspEditorWidget *page;
    } hosts[] = {
        {"DSP tab", dspTab, dspPage},
        {"tone DSP editor", toneTab, tonePage->dspEditor()},
    };
    const char *const chosen[] = {"Distortion-Chorus", "Wah-Auto Pan"};
    for (const auto &host : hosts) {
        for (const char *second : chosen) {
            for (const bool redo : {false, true}) {
                SCOPED_TRACE(testing::Message() << host.host << ", Reflection then " << second
                                                << (redo ? ", undo, send, redo" : ", send, undo"));
                ASSERT_EQ(host.page->algorithmListType(), 0);
                choose(host.page, "Delay");
                choose(host.page, "Reflection");
                const QMap<unsigned, QString> reflection = shownElements(host.page);
                choose(host.page, second);
                const QMap<unsigned, QString> other = shownElements(host.page);
                ASSERT_GT(other.size(), reflection.size());
                if (redo)
                    click(host.tab, "undo");
                ASSERT_TRUE(host.tab->reloadPcToKeyboard()) << "Send to";
                clearSent();
                click(host.tab, redo ? "redo" : "undo");
                if (redo)
                    expectKeyboardAsShown(host.page, second, other);
                else
                    expectKeyboardAsShown(host.page, "Reflection", reflection);
            }
        }
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
}
