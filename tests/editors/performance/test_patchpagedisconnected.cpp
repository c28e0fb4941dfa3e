// The performance page with the keyboard switched off: building it and pressing every
// select button asks the keyboard for names and timbres, and none of those questions may
// hold the window while it waits for an answer that cannot come.
#include "performancetesthelpers.h"

#include "editor/editdataselector.h"
#include "editors/performance/patchetceffectunitwidget.h"
#include "editors/performance/patchetcsequencesunitwidget.h"
#include "formchild.h"
#include "midi/devicehandler.h"
#include "ui/modaldialogrunner.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ped::gui::EditDataSelector;
using kyv::ted::gui::PatchEtcSequencesUnitWidget;
using kyv::vyro::gui::ModalDialogRunner;

namespace disconnectedpagetest {

// How long the GUI thread was held off its CPU while a step ran: wall time less the
// thread's own CPU time. A reply wait shows as a whole timeout here; the page's own work
// does not count, however slow a loaded machine makes it.
class GuiThreadStallProbe
{
public:
    qint64 measure(const std::function<void()> &step)
    {
        QElapsedTimer wall;
        const qint64 cpuBefore = threadCpuMs();
        wall.start();
        step();
        const qint64 stalled = wall.elapsed() - (threadCpuMs() - cpuBefore);
        return stalled < 0 ? 0 : stalled;
    }

private:
    static qint64 threadCpuMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
};

class PatchPageDisconnectedTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        // The keyboard's own reply timeout: one wait would show as seconds.
        m_comm->setReplyTimeout(4000);
        // Switched off, and the reconnect found nothing: the window says "Disconnected".
        m_backend->setPlugged(m_keyboard, false);
        m_comm->reopenDevice();
        ASSERT_FALSE(m_comm->isConnected());
    }
    void TearDown() override
    {
        ModalDialogRunner::setRunnerFor<EditDataSelector>({});
        page.reset();
        container.reset();
        m_backend->setPlugged(m_keyboard, true);
        EditorKeyboardTest::TearDown();
    }
    QToolButton *button(QWidget *unit, const char *name) const
    {
        auto *b = unit->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    std::unique_ptr<kyv::ted::data::PsDataContainer> container;
    std::unique_ptr<kyv::ted::gui::PatchEditorWidget> page;
};

}  // namespace disconnectedpagetest

using disconnectedpagetest::GuiThreadStallProbe;
using disconnectedpagetest::PatchPageDisconnectedTest;

TEST_F(PatchPageDisconnectedTest, BuildingThePageAndPressingEverySelectButtonNeverWaitsForTheKeyboard)
{
    GuiThreadStallProbe probe;
    const quint64 waitsBefore = m_comm->deviceHandler()->waitChecks();
    // The probe's figure is reported, not held to a tight bound (a loaded machine stretches
    // any step); what the test asserts is that no step sat out the keyboard's reply timeout,
    // which a single waiting request would, and below that no request waited at all.
    const auto expectNoStall = [&](const char *step, const std::function<void()> &action) {
        const qint64 stalled = probe.measure(action);
        std::printf("%s: the window was held %lld ms\n", step, static_cast<long long>(stalled));
        EXPECT_LT(stalled, 4000) << step << ": the window was held " << stalled << " ms";
    };

    expectNoStall("building the page", [&] {
        container = std::make_unique<kyv::ted::data::PsDataContainer>(PS::Patch);
        container->unlock();
        page = std::make_unique<kyv::ted::gui::PatchEditorWidget>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
    });
    expectNoStall("loading numbers of store areas", [&] {
        container->setData(150u, PatchId::EtcStepseqNumber.id, {}, 0, false);
        container->setData(199u, PatchId::EtcPhraseNumber.id, {}, 0, false);
        container->setData(4u, PatchId::EtcSamplingNumber.id, {}, 0, false);
        container->setData(150u, PatchId::SgDspSetupNumber.id, {}, 0, false);
        page->reload();
    });

    // Each selector is answered with its fourth store area; the DSP tab answers the
    // effect unit with user DSP 60.
    ModalDialogRunner::setRunnerFor<EditDataSelector>([](EditDataSelector &d) {
        if (!formChild<QGroupBox>(d, "memTypeGroupBox")->isHidden())
            formChild<QRadioButton>(d, "user")->click();
        formChild<QTreeWidget>(d, "dataList")
            ->setCurrentItem(formChild<QTreeWidget>(d, "dataList")->topLevelItem(3));
        d.on_ok_clicked();
        return d.result();
    });
    QObject::connect(page->effectUnit(), &kyv::ted::gui::PatchEtcEffectUnitWidget::dspSelectRequired,
                     page.get(), [this] { emit page->dspNumberChangedFromExternal(160); });
    const struct {
        QWidget *unit;
        const char *button;
        const char *label;
    } presses[] = {
        {page->sequencesUnit(), "stepSeqNumberButton", "U:0-3\n"},
        {page->sequencesUnit(), "arpeggioTypeButton", "U:0-3\n"},
        {page->sequencesUnit(), "phraseNumberButton", "U:0-3\n"},
        {page->sequencesUnit(), "looperNumberButton", "U:3\n"},
        {page->effectUnit(), "dspSelect", "U:5-9\n"},
    };
    for (const auto &p : presses) {
        SCOPED_TRACE(p.button);
        expectNoStall(p.button, [&] { button(p.unit, p.button)->click(); });
        EXPECT_EQ(button(p.unit, p.button)->text(), QLatin1String(p.label)) << "the label without a name";
    }
    EXPECT_EQ(container->getDataAsPsValue(PatchId::EtcPhraseNumber.id, {}, 0), 103u);
    EXPECT_EQ(m_comm->deviceHandler()->waitChecks(), waitsBefore) << "no request waited for an answer";
}
