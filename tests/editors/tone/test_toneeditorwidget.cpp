// The tone page as the Parameter Edit mode hosts it, against the simulated keyboard: the
// signals it relays to the performance and the values it takes from it, the sync part,
// the timbre lists and the controls a published page hides.
#include "tonetesthelpers.h"

#include "ui_toneeditorwidget.h"

#include "catalogue/psids.h"
#include "editor/dsplineselectbutton.h"
#include "editor/editorpartscombobox.h"
#include "editor/editorpartsdial2.h"
#include "editor/pslookupcombobox.h"
#include "editor/simplefaderlineedit.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/tone/toneeditorwidget.h"

#include <QScreen>
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/settings.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace ToneId = kyv::PsId::Tone;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::ToneEditorWidget;
using tonetest::ToneSentParam;

class ToneEditorPageTest : public tonetest::ToneKeyboardTest
{
protected:
    // Both spies watch the page, so they are released before it.
    void TearDown() override
    {
        lineSpy.reset();
        parameterSpy.reset();
        page.reset();
        ToneKeyboardTest::TearDown();
    }
    // The Parameter Edit mode's order: construct, sync part off (unless asked), DSP list,
    // a container that starts locked, data, lists, initialize, then unlocked.
    void build(bool syncPartEnabled = false, bool dspWindowWhenOpened = false)
    {
        page = std::make_unique<ToneEditorWidget>();
        // The sync part flag is set directly, before initialize reads it.
        page->m_syncPartEnabled = syncPartEnabled;
        if (dspWindowWhenOpened)
            page->makeDspWindowWhenOpened();
        // The DSP algorithm list comes from a Qt resource path.
        page->setDspListResourcePath(QStringLiteral(":/dsp/dsp.lst"));
        container = new PsDataContainer(PS::Tone, page.get());
        page->setPsData(container);
        page->reloadListItems();
        page->initialize();
        container->unlock();
        // The spies are created only after initialize and unlock, so they record none of the
        // setup's emissions.
        parameterSpy = std::make_unique<QSignalSpy>(page.get(), &ToneEditorWidget::parameterChanged);
        lineSpy = std::make_unique<QSignalSpy>(page.get(), &ToneEditorWidget::dspLineSelectChanged);
        clearSent();
    }
    // A control of the page's own form; the DSP window has controls of the same names.
    template <class T>
    T *part(const char *name, QWidget *in = nullptr) const
    {
        T *found = nullptr;
        for (T *candidate : (in ? in : page.get())->findChildren<T *>(QString::fromLatin1(name))) {
            QWidget *w = candidate;
            while (w && !qobject_cast<kyv::ted::gui::ToneDspEditorWidget *>(w))
                w = w->parentWidget();
            if (!w) {
                found = candidate;
                break;
            }
        }
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The stored text of a tone-wide value, read at the empty block.
    QString stored(PS::ParamId id) const { return container->getData(id.id, {}, 0); }
    // The first argument of each parameterChanged emission, in the order they came.
    QList<uint> changedIds() const
    {
        QList<uint> ids;
        for (const QList<QVariant> &args : *parameterSpy)
            ids.append(args.at(0).toUInt());
        return ids;
    }
    // Presses the line-select lamp as the user does.
    void pressLineSelect()
    {
        // A real mouse click, so the button's own press handling runs rather than a direct state
        // change.
        QTest::mouseClick(part<kyv::ted::gui::DspLineSelectButton>("lineSelect"), Qt::LeftButton);
    }

    std::unique_ptr<ToneEditorWidget> page;
    PsDataContainer *container = nullptr;
    std::unique_ptr<QSignalSpy> parameterSpy;
    std::unique_ptr<QSignalSpy> lineSpy;
};

}  // namespace

TEST_F(ToneEditorPageTest, ALineSelectChangeEmitsOnlyTheLineSignal)
{
    build();
    // The first press turns the line to "DSP". It emits the line signal with true and sends raw 1,
    // but emits no parameterChanged.
    pressLineSelect();
    EXPECT_EQ(stored(ToneId::LineSelect), QStringLiteral("DSP"));
    ASSERT_EQ(lineSpy->count(), 1);
    EXPECT_TRUE(lineSpy->at(0).at(0).toBool());
    EXPECT_EQ(parameterSpy->count(), 0);
    EXPECT_EQ(sentToneParams(), QList<ToneSentParam>({{PS::Tone, ToneId::LineSelect.id, 0, 1}}));

    // The second press turns it back, and the line signal carries false.
    pressLineSelect();
    ASSERT_EQ(lineSpy->count(), 2);
    EXPECT_FALSE(lineSpy->at(1).at(0).toBool());
    EXPECT_EQ(parameterSpy->count(), 0);
}

TEST_F(ToneEditorPageTest, EveryOtherToneValueEmitsParameterChangedWithItsId)
{
    build();
    part<kyv::ted::gui::EditorPartsDial2>("level")->setValue(100);
    // Index 1 of the modulation switch type is stored and reported as "DSP".
    part<kyv::ted::gui::EditorPartsComboBox>("modSwType")->setCurrentIndex(1);
    part<kyv::ted::gui::EditorPartsDial2>("reverbSend")->setValue(90);
    ASSERT_EQ(parameterSpy->count(), 3);
    // Each edit is reported with its id and its stored text, in edit order.
    EXPECT_EQ(parameterSpy->at(0), QList<QVariant>({ToneId::Level.id, QStringLiteral("100")}));
    EXPECT_EQ(parameterSpy->at(1), QList<QVariant>({ToneId::ModulationSwType.id, QStringLiteral("DSP")}));
    EXPECT_EQ(parameterSpy->at(2), QList<QVariant>({ToneId::SysFxSendRevSend.id, QStringLiteral("90")}));

    // The tone's own DSP, edited in its window, is a tone value like the others.
    parameterSpy->clear();
    // The DSP editor is found among the page's children.
    auto *dsp = page->findChild<kyv::ted::gui::ToneDspEditorWidget *>();
    ASSERT_NE(dsp, nullptr);
    dsp->findChild<kyv::ted::gui::EditorPartsDial2 *>(QStringLiteral("rotarySwOnValueDial"))->setValue(30);
    // A DSP edit reports at least the on-value's id, and only ids between DspName and
    // DspPanelSwAssignOffValue, never the line signal.
    EXPECT_TRUE(changedIds().contains(ToneId::DspPanelSwAssignOnValue.id)) << changedIds().size();
    for (uint id : changedIds())
        EXPECT_TRUE(id >= ToneId::DspName.id && id <= ToneId::DspPanelSwAssignOffValue.id) << id;
    EXPECT_EQ(lineSpy->count(), 0);
}

TEST_F(ToneEditorPageTest, PartOneSendsAreStoredWithoutBeingSentBack)
{
    struct Case {
        uint part;
        uint patchId;
        const char *value;
        PS::ParamId toneId;  // the value's tone id; Changed for a call that is ignored
        const char *dial;
    };
    // Part 0's reverb and chorus sends map to the tone's send values. Another part, or an id with
    // no mapping (110), is ignored.
    const Case cases[] = {
        {0, kyv::PsId::Patch::SgPartRevSend.id, "90", ToneId::SysFxSendRevSend, "reverbSend"},
        {0, kyv::PsId::Patch::SgPartChoSend.id, "33", ToneId::SysFxSendChoSend, "chorusSend"},
        {1, kyv::PsId::Patch::SgPartRevSend.id, "90", ToneId::Changed, nullptr},
        {0, 110, "90", ToneId::Changed, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "part " << c.part << ", id " << c.patchId);
        build();
        const auto before = container->data();
        page->setFromPatch(c.part, c.patchId, QString::fromLatin1(c.value));
        // A value taken from the performance is never sent back to the keyboard.
        EXPECT_EQ(sendCount(), 0);
        if (!c.dial) {
            // Ignored calls must leave every stored value and every signal unchanged.
            EXPECT_EQ(container->data(), before);
            EXPECT_EQ(parameterSpy->count(), 0);
            continue;
        }
        EXPECT_EQ(stored(c.toneId), QString::fromLatin1(c.value));
        EXPECT_EQ(part<kyv::ted::gui::EditorPartsDial2>(c.dial)->value(), QString::fromLatin1(c.value).toInt());
        ASSERT_EQ(parameterSpy->count(), 1);
        EXPECT_EQ(parameterSpy->at(0), QList<QVariant>({c.toneId.id, QString::fromLatin1(c.value)}));
        // The same text again is no change: the mirroring does not loop.
        page->setFromPatch(c.part, c.patchId, QString::fromLatin1(c.value));
        EXPECT_EQ(parameterSpy->count(), 1);
        EXPECT_EQ(sendCount(), 0);
    }
}

TEST_F(ToneEditorPageTest, ThePerformancesLineStateIsStoredAndSentButNotEchoed)
{
    build();
    // The performance's line state is stored and sent, but relaying it back as a signal would
    // return it to the performance.
    page->setDspOnOffFromPatch(true);
    EXPECT_EQ(stored(ToneId::LineSelect), QStringLiteral("DSP"));
    EXPECT_TRUE(part<kyv::ted::gui::DspLineSelectButton>("lineSelect")->isOn());
    EXPECT_EQ(sentToneParams(), QList<ToneSentParam>({{PS::Tone, ToneId::LineSelect.id, 0, 1}}));
    EXPECT_EQ(lineSpy->count(), 0);
    EXPECT_EQ(parameterSpy->count(), 0);

    clearSent();
    page->setDspOnOffFromPatch(false);
    // Off stores "System Chorus" and sends raw 0.
    EXPECT_EQ(stored(ToneId::LineSelect), QStringLiteral("System Chorus"));
    EXPECT_EQ(sentToneParams(), QList<ToneSentParam>({{PS::Tone, ToneId::LineSelect.id, 0, 0}}));
    EXPECT_EQ(lineSpy->count(), 0);

    // Later changes on the page are relayed again.
    pressLineSelect();
    EXPECT_EQ(lineSpy->count(), 1);
}

TEST_F(ToneEditorPageTest, ALineStateArrivingWhileTheLineSignalIsEmittedIsIgnored)
{
    build();
    // The performance answers the page's change by handing a line state straight back.
    QObject::connect(page.get(), &ToneEditorWidget::dspLineSelectChanged, page.get(),
                     [this](bool on) { page->setDspOnOffFromPatch(!on); });
    pressLineSelect();
    // The nested call is ignored: one emission, the line stays "DSP", and only raw 1 is sent.
    EXPECT_EQ(lineSpy->count(), 1);
    EXPECT_EQ(stored(ToneId::LineSelect), QStringLiteral("DSP"));
    EXPECT_EQ(sentToneParams(), QList<ToneSentParam>({{PS::Tone, ToneId::LineSelect.id, 0, 1}}));
}

TEST_F(ToneEditorPageTest, ReloadPointsTheSyncPartAtTheToneAndMarksItChanged)
{
    struct Case {
        bool syncEnabled;
        bool locked;
        bool patchSent;
        bool marked;
    };
    // Sync on sends the part's tone number and marks the tone changed. Sync off only marks it. A
    // locked container does neither.
    for (const Case c : {Case{true, false, true, true}, Case{false, false, false, true}, Case{true, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "sync " << c.syncEnabled << ", locked " << c.locked);
        build(c.syncEnabled);
        // The relationship number 7 is the value the sync send carries.
        container->setPsRelationship(PS::User, 7);
        // Index 4 of the sync part box becomes block0 of the patch send.
        part<QComboBox>("syncPartCombobox")->setCurrentIndex(4);
        // The sends and emissions caused by the box change itself are dropped, so only reload's
        // are compared.
        clearSent();
        parameterSpy->clear();
        if (c.locked)
            container->lock();
        page->reload();
        if (c.locked)
            container->unlock();
        QList<ToneSentParam> expected;
        if (c.patchSent)
            expected.append({PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, 4, 7});
        // TONE_CHANGED is stored, never sent.
        EXPECT_EQ(sentToneParams(), expected);
        EXPECT_EQ(stored(ToneId::Changed), QLatin1String(c.marked ? "1" : "0"));
        EXPECT_EQ(changedIds(), c.marked ? QList<uint>({ToneId::Changed.id}) : QList<uint>());
    }
}

TEST_F(ToneEditorPageTest, TheSyncPartIsKeptInTheEditorSettings)
{
    build(true);
    auto *sync = part<QComboBox>("syncPartCombobox");
    // Sixteen parts, shown as 1 to 16, stored by index 0 to 15.
    ASSERT_EQ(sync->count(), 16);
    EXPECT_EQ(sync->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(sync->itemText(15), QStringLiteral("16"));
    // No key yet: part 1.
    EXPECT_EQ(sync->currentIndex(), 0);
    page->reload();
    EXPECT_EQ(sentToneParams().value(0).block0, 0u);

    // Index 9 is written to the editor settings under "ToneSyncPart"; the next page built reads it
    // back into the box.
    sync->setCurrentIndex(9);
    EXPECT_EQ((*kyv::ted::data::Settings::s_current)[QStringLiteral("ToneSyncPart")].toInt(), 9);
    build(true);
    EXPECT_EQ(part<QComboBox>("syncPartCombobox")->currentIndex(), 9);
    page->reload();
    // The reload then syncs part index 9. The number is 0 because no relationship was set.
    EXPECT_EQ(sentToneParams().value(0), ToneSentParam({PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, 9, 0}));
}

TEST_F(ToneEditorPageTest, TheTimbreTypeChoosesTheNumberListAndTheEditorItOpens)
{
    build();
    auto *type = part<kyv::ted::gui::EditorPartsComboBox>("timbreType");
    auto *number = part<kyv::ted::gui::PsLookupComboBox>("timbreNumber");
    // Six timbre types. The default is Melody, whose number list and category the number box uses.
    ASSERT_EQ(type->count(), 6);
    EXPECT_EQ(type->currentText(), QStringLiteral("Melody"));
    EXPECT_EQ(number->itemText(1), QStringLiteral("MelodyUserData0"));
    EXPECT_EQ(number->m_category, int(PS::Melody));

    number->setCurrentIndex(2);
    clearSent();
    // Changing the type swaps the number box's list and category. The raw number 2 is kept and now
    // reads as the Synth list's third entry.
    type->setCurrentIndex(type->findText(QStringLiteral("Synth")));
    EXPECT_EQ(stored(ToneId::TimbreType), QStringLiteral("Synth"));
    EXPECT_EQ(number->itemText(1), QStringLiteral("SynthUserData0"));
    EXPECT_EQ(number->m_category, int(PS::Synth));
    // A new list is no edit of the number: only the type reached the keyboard.
    EXPECT_EQ(sentToneParams(), QList<ToneSentParam>({{PS::Tone, ToneId::TimbreType.id, 0, 5}}));
    EXPECT_EQ(number->currentText(), QStringLiteral("SynthStoreData0"));
    EXPECT_EQ(container->getDataAsPsValue(ToneId::TimbreNum.id, {}, 0), 2u);

    QSignalSpy editors(page.get(), &kyv::ted::gui::EditorWidgetBase::otherEditorRequired);
    // Triggering the number box asks for the editor of the current category, with the entry's
    // text.
    number->onTrigger();
    ASSERT_EQ(editors.count(), 1);
    EXPECT_EQ(editors.at(0), QList<QVariant>({int(PS::Synth), QStringLiteral("SynthStoreData0")}));
}

// Undo and redo of a timbre type's change put back the type and the number read by
// that type's list (once the number was left converted under the wrong list: raw 0 and
// an empty box).
TEST_F(ToneEditorPageTest, UndoAndRedoOfATimbreTypeRestoreTheTypeAndItsNumber)
{
    build();
    auto *type = part<kyv::ted::gui::EditorPartsComboBox>("timbreType");
    auto *number = part<kyv::ted::gui::PsLookupComboBox>("timbreNumber");
    number->setCurrentIndex(2);
    const QString melodyNumber = number->currentText();
    // With the buffer empty, the first undo reverts exactly the type change.
    page->getCurrentUndoBuffer()->clear();
    type->setCurrentIndex(type->findText(QStringLiteral("Synth")));
    ASSERT_EQ(number->currentText(), QStringLiteral("SynthStoreData0"));

    const struct {
        const char *what;
        bool redo;
        QString type;
        QString number;
        int category;
    } steps[] = {
        {"undo", false, QStringLiteral("Melody"), melodyNumber, int(PS::Melody)},
        {"redo", true, QStringLiteral("Synth"), QStringLiteral("SynthStoreData0"), int(PS::Synth)},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        clearSent();
        if (step.redo)
            page->redoCurrentData();
        else
            page->undoCurrentData();
        EXPECT_EQ(stored(ToneId::TimbreType), step.type);
        EXPECT_EQ(type->currentText(), step.type);
        EXPECT_EQ(stored(ToneId::TimbreNum), step.number);
        // Across undo and redo the raw number stays 2. The stored text differs only because it is
        // read through the restored type's list.
        EXPECT_EQ(container->getDataAsPsValue(ToneId::TimbreNum.id, {}, 0), 2u);
        EXPECT_EQ(number->currentIndex(), 2);
        EXPECT_EQ(number->currentText(), step.number);
        EXPECT_EQ(number->m_category, step.category);
        // The keyboard follows: the type, and the number it keeps.
        QList<ToneSentParam> sent = sentToneParams();
        // The type is sent first; any number send that follows must carry raw 2.
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first().id, ToneId::TimbreType.id);
        for (const ToneSentParam &p : sent) {
            if (p.id == ToneId::TimbreNum.id) {
                EXPECT_EQ(p.value, 2u);
            }
        }
    }
}

// A timbre type the list has no row for (raw 1) shows as unknown, not as the list's
// second entry ("Drum"), and its number box opens no editor.
TEST_F(ToneEditorPageTest, ATimbreTypeWithoutARowShowsUnknownAndOpensNoEditor)
{
    build();
    auto *type = part<kyv::ted::gui::EditorPartsComboBox>("timbreType");
    auto *number = part<kyv::ted::gui::PsLookupComboBox>("timbreNumber");
    QSignalSpy editors(page.get(), &kyv::ted::gui::EditorWidgetBase::otherEditorRequired);
    // Raw 1 and 9 have no row in the type list. The box shows no selection with the "Unknown"
    // placeholder, the raw value stays as stored, and the number box has no category, so
    // triggering it requests nothing.
    for (const uint raw : {1u, 9u}) {
        SCOPED_TRACE(raw);
        container->setData(raw, ToneId::TimbreType.id, {}, 0, false);
        page->reload();
        EXPECT_EQ(type->currentIndex(), -1);
        EXPECT_EQ(type->placeholderText(), QStringLiteral("Unknown"));
        EXPECT_EQ(container->getDataAsPsValue(ToneId::TimbreType.id, {}, 0), raw) << "shown, not changed";
        EXPECT_EQ(number->m_category, int(PS::NoCategory));
        number->onTrigger();
        EXPECT_EQ(editors.count(), 0);
    }
    // A known type again names its editor.
    container->setData(2u, ToneId::TimbreType.id, {}, 0, false);
    page->reload();
    EXPECT_EQ(type->currentText(), QStringLiteral("Drum"));
    EXPECT_EQ(number->m_category, int(PS::Drum));
}

TEST_F(ToneEditorPageTest, AToneUnpackedFromBinaryReadsItsNumberByItsOwnTimbre)
{
    build();
    // Types 5, 2 and 0 each go through a binary round trip, and number 2 must come back as 2 under
    // every type.
    for (const uint type : {5u, 2u, 0u}) {
        SCOPED_TRACE(type);
        PsDataContainer source(PS::Tone);
        source.unlock();
        // The source never reaches the keyboard, so every recorded send comes from the page's
        // container.
        source.disableSend();
        source.setData(type, ToneId::TimbreType.id, {}, 0, false);
        source.setData(2u, ToneId::TimbreNum.id, {}, 0, false);
        kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(
            container, kyv::ted::data::PsAllParameterHandler::psDataToBinary(&source));
        page->reload();
        EXPECT_EQ(container->getDataAsPsValue(ToneId::TimbreNum.id, {}, 0), 2u);
        EXPECT_EQ(part<kyv::ted::gui::PsLookupComboBox>("timbreNumber")->currentIndex(), 2);
    }
}

TEST_F(ToneEditorPageTest, ANumberPastTheListKeepsItsValueThroughEditsSendsAndFiles)
{
    build();
    const uint number = ToneId::TimbreNum.id;
    // Loaded from the keyboard's binary data, as a tone is.
    PsDataContainer source(PS::Tone);
    source.unlock();
    source.disableSend();
    // 5000 lies past the number list's entries but is kept as text, as the check after it shows.
    source.setData(5000u, number, {}, 0, false);
    ASSERT_EQ(source.getData(number, {}, 0), QStringLiteral("5000"));
    const QByteArray body = kyv::ted::data::PsAllParameterHandler::psDataToBinary(&source);
    kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(container, body);
    page->reload();
    EXPECT_EQ(container->getDataAsPsValue(number, {}, 0), 5000u);

    clearSent();
    // Edits of other values neither change nor send the out-of-list number.
    part<kyv::ted::gui::EditorPartsDial2>("level")->setValue(20);
    part<kyv::ted::gui::EditorPartsComboBox>("modSwType")->setCurrentIndex(1);
    EXPECT_EQ(container->getDataAsPsValue(number, {}, 0), 5000u);
    for (const ToneSentParam &p : sentToneParams())
        EXPECT_NE(p.id, number);

    clearSent();
    // A send of everything must carry the raw 5000, not a value limited to the list.
    kyv::ted::data::PsAllParameterHandler::sendAll(container);
    bool numberSent = false;
    for (const ToneSentParam &p : sentToneParams())
        if (p.category == PS::Tone && p.id == number) {
            EXPECT_EQ(p.value, 5000u);
            numberSent = true;
        }
    EXPECT_TRUE(numberSent);

    // Binary round trip of the page's container into a fresh one.
    PsDataContainer unpacked(PS::Tone);
    unpacked.unlock();
    kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(
        &unpacked, kyv::ted::data::PsAllParameterHandler::psDataToBinary(container));
    EXPECT_EQ(unpacked.getDataAsPsValue(number, {}, 0), 5000u);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.txt"));
    // Text file round trip; the reopened container must read the same raw 5000.
    container->save(path);
    PsDataContainer reopened(PS::Tone);
    reopened.unlock();
    reopened.load(path, QStringLiteral("tone"), PS::User, 0);
    EXPECT_EQ(reopened.getDataAsPsValue(number, {}, 0), 5000u);
}

TEST_F(ToneEditorPageTest, APublishedPageShowsTheNameAndTheCommonRowOnly)
{
    struct Case {
        const char *timbreType;
        bool lineSelectShown;
    };
    // Publishing keeps the line select for Melody and Drum and hides it for Synth.
    for (const Case c : {Case{"Melody", true}, Case{"Drum", true}, Case{"Synth", false}}) {
        SCOPED_TRACE(c.timbreType);
        build();
        container->setData(QString::fromLatin1(c.timbreType), ToneId::TimbreType.id, {}, 0, false);
        // The page is shown after publishing so visibility reflects what publishing hid.
        page->setupForPublish();
        page->show();
        for (const char *hidden : {"timbreType", "timbreTypeLabel", "timbreNumber", "timbreNumberLabel", "sysFxOverride",
                                   "sysFxOverrideLabel", "modSwGroupBox", "dspGroupBox", "etcGroupBox"})
            EXPECT_FALSE(part<QWidget>(hidden)->isVisible()) << hidden;
        for (const char *shown : {"name", "level", "reverbSend", "chorusSend"})
            EXPECT_TRUE(part<QWidget>(shown)->isVisible()) << shown;
        EXPECT_EQ(part<QWidget>("lineSelect")->isVisible(), c.lineSelectShown);
    }
}

// A window from the start, or (for a host that seldom opens it) a hidden child that
// becomes its window when its button first opens it: the same window either way.
TEST_F(ToneEditorPageTest, TheDspWindowSharesTheToneAndOpensFromItsButton)
{
    // The minimum size from the first pass must match the second, so both ways of building the
    // window give the same window.
    QSize minimum;
    for (const bool whenOpened : {false, true}) {
        SCOPED_TRACE(whenOpened);
        build(false, whenOpened);
        kyv::ted::gui::ToneDspEditorWidget *dsp = page->dspEditor();
        ASSERT_NE(dsp, nullptr);
        EXPECT_EQ(dsp->container(), container);
        // The window is a window from the start unless it is deferred, and either way it stays
        // hidden until its button is clicked.
        EXPECT_EQ(dsp->isWindow(), !whenOpened);
        EXPECT_FALSE(dsp->isVisible());
        EXPECT_GT(dsp->algorithmList().size(), 0);
        QTest::mouseClick(part<QPushButton>("dspEditorPushButton"), Qt::LeftButton);
        EXPECT_TRUE(dsp->isWindow());
        EXPECT_TRUE(dsp->isVisible());
        if (minimum.isValid()) {
            EXPECT_EQ(dsp->minimumSize(), minimum);
        }
        minimum = dsp->minimumSize();
        dsp->hide();
    }
}

// The DSP window opens over the page's window, not at the screen's corner.
TEST_F(ToneEditorPageTest, TheDspWindowOpensOverThePagesWindow)
{
    for (const bool whenOpened : {false, true}) {
        SCOPED_TRACE(whenOpened);
        build(false, whenOpened);
        // The page is centred on its screen's free area, so a window centred over it has room.
        const QRect area = page->screen()->availableGeometry();
        page->resize(300, 200);
        page->move(area.center() - QPoint(150, 100));
        page->show();
        QTest::mouseClick(part<QPushButton>("dspEditorPushButton"), Qt::LeftButton);
        kyv::ted::gui::ToneDspEditorWidget *dsp = page->dspEditor();
        ASSERT_TRUE(dsp->isVisible());
        const QRect frame = dsp->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x'
                                          << frame.height();
        // The centring check runs only where the frame fits inside the area; the 2-pixel slack
        // allows for rounding.
        if (frame.width() < area.width() && frame.height() < area.height()) {
            // Centred over the page's window where the screen leaves room.
            EXPECT_LE((frame.center() - page->frameGeometry().center()).manhattanLength(), 2)
                << frame.x() << ',' << frame.y();
        }
        dsp->hide();
    }
}

TEST_F(ToneEditorPageTest, TheCommonRowMovedIntoAHostStaysBoundToTheTone)
{
    build();
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // The common row is reparented into the host's layout, so its controls must be looked up
    // inside the host.
    layout->addWidget(page->commonBase());
    // hideUiForSynth hides the chorus send and the line select, even in the moved row.
    page->hideUiForSynth();
    host.show();
    EXPECT_FALSE(part<QWidget>("chorusSendBase", &host)->isVisible());
    EXPECT_FALSE(part<QWidget>("lineSelect", &host)->isVisible());
    EXPECT_EQ(page->nameLineEdit(), part<QWidget>("name"));

    // A dial in the moved row still stores into the page's container and sends to the keyboard.
    host.findChild<kyv::ted::gui::EditorPartsDial2 *>(QStringLiteral("level"))->setValue(64);
    EXPECT_EQ(stored(ToneId::Level), QStringLiteral("64"));
    EXPECT_EQ(sentToneParams(), QList<ToneSentParam>({{PS::Tone, ToneId::Level.id, 0, 64}}));
    // The page must not take the row with it when the host goes first.
    layout->removeWidget(page->commonBase());
    page->commonBase()->setParent(page.get());
}

// View mode shows the number box of every dial at once; a click into one and the keys
// typed after it, through the window system as a user gives them, edit that dial's value.
TEST_F(ToneEditorPageTest, InViewModeEachDialsBoxEditsItsOwnValue)
{
    build();
    page->show();
    page->activateWindow();
    // Real key events only reach an active window, so the test waits for activation before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->setPartsViewMode(true);

    const struct {
        const char *dial;
        PS::ParamId id;
        int typed;
    } cases[] = {
        {"level", ToneId::Level, 77},
        {"chorusSend", ToneId::SysFxSendChoSend, 33},
        {"reverbSend", ToneId::SysFxSendRevSend, 55},
        {"level", ToneId::Level, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dial);
        auto *dial = part<kyv::ted::gui::EditorPartsDial2>(c.dial);
        ASSERT_NE(dial, nullptr);
        QWidget *box = dial->inputBox();
        ASSERT_TRUE(box->isVisible());
        clearSent();
        // The click goes to the window handle at the box's centre, mapped into window coordinates,
        // so the window system delivers it and gives focus.
        QTest::mouseClick(box->window()->windowHandle(), Qt::LeftButton, {},
                          box->mapTo(box->window(), box->rect().center()));
        // Keys go to whichever window has focus, as they would for a user.
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
            QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
        };
        // Ctrl+A selects the current text, so the two digits replace it; for 77 the keys are 7, 7
        // and Return.
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key(Qt::Key_0 + c.typed / 10));
        press(Qt::Key(Qt::Key_0 + c.typed % 10));
        press(Qt::Key_Return);
        EXPECT_EQ(dial->value(), c.typed);
        EXPECT_EQ(stored(c.id), QString::number(c.typed));
        // The committed value is stored as text and sent once, with the typed number as its raw
        // value.
        EXPECT_EQ(sentToneParams(), QList<ToneSentParam>({{PS::Tone, c.id.id, 0, unsigned(c.typed)}}));
    }
}

// Writes pictures of the page and its DSP window when ZQ_GRAB_DIR names a folder.
TEST_F(ToneEditorPageTest, GrabsOnRequest)
{
    const QString dir = qEnvironmentVariable("ZQ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set ZQ_GRAB_DIR to write the pictures";
    build();
    page->resize(page->sizeHint());
    EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/tone_page.png")));
    // The DSP window is grabbed without being shown.
    EXPECT_TRUE(page->dspEditor()->grab().save(dir + QStringLiteral("/tone_dsp_window.png")));
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->addWidget(page->commonBase());
    host.resize(host.sizeHint());
    EXPECT_TRUE(host.grab().save(dir + QStringLiteral("/tone_common_row.png")));
    // The row goes back to the page before the host, declared later, is destroyed and takes its
    // children with it.
    layout->removeWidget(page->commonBase());
    page->commonBase()->setParent(page.get());
}
