// The DSP page: the algorithm list and its filter, the units' layout, leaving the
// keyboard's DSP edit screen, refused algorithm choices, defaults and the changed mark.
#include "dsppagetest.h"

#include "../../editor/bindingcheck.h"
#include "messageboxrecorder.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>

#include <gtest/gtest.h>

namespace dsppagetest {

using kyv::ted::gui::DspEditorWidget;
using kyv::ted::gui::DspParameter7UnitWidget;

class DspPageTest : public DspPageFixture
{
protected:
    // The stored parameter values of the units that show a parameter, by element.
    QMap<unsigned, QString> storedParameters() const
    {
        QMap<unsigned, QString> values;
        for (DspParameter7UnitWidget *unit : page->parameter7Units())
            if (unit->isValid())
                values.insert(unsigned(unit->index()),
                              stored(page->parameter7Id().id, {}, unsigned(unit->index())));
        return values;
    }
    // Moves every shown parameter off the value it has (its default after a choice).
    void moveParameters()
    {
        for (DspParameter7UnitWidget *unit : page->parameter7Units()) {
            kyv::ted::gui::EditorPartsMixin *part = unit->currentParameterParts();
            if (auto *dial = dynamic_cast<kyv::ted::gui::EditorPartsDial2 *>(part))
                dial->setValue(dial->value() == dial->minimum() ? dial->maximum() : dial->minimum());
            else if (auto *box = dynamic_cast<QComboBox *>(part))
                box->setCurrentIndex((box->currentIndex() + 1) % box->count());
        }
    }
    // Since the last clear: the algorithm went out once, as `name`; each of `elements`
    // once and any other element at most once (one only the algorithm left behind has,
    // whose value is the default its choice sent), each as stored; the shown units hold
    // `values`, and their parts show them.
    void expectSentOnce(const char *name, const QList<unsigned> &elements,
                        const QMap<unsigned, QString> &values)
    {
        drain();
        const unsigned id = page->parameter7Id().id;
        int algorithms = 0;
        QMap<unsigned, QList<unsigned>> parameters;
        for (const zqtest::ParamMessage &m : sentParams()) {
            if (m.action != kyv::vyro::sysex::IPS || m.category != int(page->category()))
                continue;
            if (m.id == page->algorithmId().id)
                ++algorithms;
            else if (m.id == id)
                parameters[m.index] << m.value;
        }
        EXPECT_EQ(stored(page->algorithmId().id), QString::fromLatin1(name));
        EXPECT_EQ(algorithms, 1);
        QMap<unsigned, QList<unsigned>> expected;
        for (unsigned element : elements + parameters.keys())
            expected[element] = {container->stringToPsValue(stored(id, {}, element), id, {}, element)};
        EXPECT_EQ(parameters, expected) << "each value of the step once, as stored";
        EXPECT_EQ(storedParameters(), values);
        for (DspParameter7UnitWidget *unit : page->parameter7Units()) {
            kyv::ted::gui::EditorPartsMixin *part = unit->currentParameterParts();
            if (unit->isValid() && part) {
                EXPECT_EQ(part->getWidgetValueAsString(), values.value(unsigned(unit->index())))
                    << "element " << unit->index();
            }
        }
    }
};

TEST_F(DspPageTest, TheRegisteredPagesBindTheirRows)
{
    QStringList checked;
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zqtest::namesLine(checked),
              zqtest::namesLine({QStringLiteral("DspEditorWidget"), QStringLiteral("ToneDspEditorWidget")}));
}

TEST_F(DspPageTest, TheAlgorithmListFollowsTheTimbre)
{
    build();
    EXPECT_EQ(page->algorithmList().size(), 53);
    ASSERT_EQ(algorithm()->count(), 46);
    EXPECT_EQ(algorithmItems().first(), QStringLiteral("Wah"));
    EXPECT_FALSE(algorithmItems().join(QLatin1Char('|')).toLower().contains(QStringLiteral("solo-synth")));
    ASSERT_EQ(typeChanges->count(), 1);
    EXPECT_TRUE(typeChanges->at(0).at(0).toBool());
    typeChanges->clear();

    keyboard->setParameter(PS::Tone, 6, 5);
    page->reloadAlgorithmList(5);
    ASSERT_EQ(algorithm()->count(), 7);
    EXPECT_EQ(algorithmItems().first(), QStringLiteral("Solo-Synth Bypass"));
    EXPECT_EQ(algorithmItems().at(1), QStringLiteral("Solo-Synth Auto Pan"));  // 0082 before 0081
    ASSERT_EQ(typeChanges->count(), 1);
    EXPECT_FALSE(typeChanges->at(0).at(0).toBool());
    page->reloadAlgorithmList(5);
    EXPECT_EQ(typeChanges->count(), 1) << "the same list again emits nothing";

    // A list reload gives the box the full list; the filter holds.
    page->reloadListItems();
    EXPECT_EQ(algorithm()->count(), 7);

    keyboard->setParameter(PS::Tone, 6, 0);
    for (uint timbre : {0u, 2u, 6u}) {
        page->reloadAlgorithmList(5);
        page->reloadAlgorithmList(timbre);
        EXPECT_EQ(algorithm()->count(), 46) << timbre;
    }
    page->reloadListItems();
    EXPECT_EQ(algorithm()->count(), 46);
}

TEST_F(DspPageTest, ASoloSynthListClearsTheUndoHistory)
{
    build();
    part<kyv::ted::gui::EditorPartsDial2>("rotarySwOnValueDial")->setValue(30);
    ASSERT_GT(page->getCurrentUndoBuffer()->count(), 1);
    page->reloadAlgorithmList(5);
    EXPECT_EQ(page->getCurrentUndoBuffer()->count(), 1);
}

namespace {

QPair<int, int> dspGridCell(QWidget *base, QWidget *unit)
{
    auto *grid = qobject_cast<QGridLayout *>(base->layout());
    if (!grid || grid->indexOf(unit) < 0)
        return {-1, -1};
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(unit), &row, &column, &rows, &columns);
    return {row, column};
}

}  // namespace

TEST_F(DspPageTest, UnitsFollowTheAlgorithmsDivision)
{
    build();
    QWidget *base = part<QWidget>("parameter7Base");
    const QList<DspParameter7UnitWidget *> &units = page->parameter7Units();
    ASSERT_EQ(units.size(), 8);

    choose(QStringLiteral("Wah-Auto Pan"));
    ASSERT_EQ(stored(2), QStringLiteral("Wah-Auto Pan"));
    const QList<QPair<int, int>> wahPan{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dspGridCell(base, units.at(i)), wahPan.at(i)) << i;
    EXPECT_FALSE(units.at(7)->isValid());
    EXPECT_EQ(units.at(7)->currentParameterParts(), nullptr);
    EXPECT_TRUE(units.at(6)->isValid());

    choose(QStringLiteral("Delay"));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dspGridCell(base, units.at(i)), qMakePair(i / 4, i % 4)) << i;

    EXPECT_EQ(DspEditorWidget::parameterDivision(QStringLiteral("wah")), 0);
    EXPECT_EQ(DspEditorWidget::parameterDivision(QStringLiteral("Wah")), 2);
    EXPECT_EQ(DspEditorWidget::parameterDivision(QStringLiteral("Tremolo-Flanger")), 3);
}

TEST_F(DspPageTest, ANewAlgorithmSendsItsDefaults)
{
    build();
    clearSent();
    choose(QStringLiteral("Wah"));
    EXPECT_EQ(stored(2), QStringLiteral("Wah"));
    // "Resonance" 111, "LFOWaveform" (type 16, default position) as its string.
    EXPECT_EQ(stored(3, {}, 0), QStringLiteral("111"));
    kyv::ted::gui::EditorPartsMixin *wave = page->parameter7Units().at(4)->currentParameterParts();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->asWidget()->objectName(), QStringLiteral("comboBox"));
    EXPECT_EQ(stored(3, {}, 4), QStringLiteral("SIN"));
    bool algorithmSent = false;
    int elementSends = 0;
    for (const auto &s : sends()) {
        algorithmSent |= s[0] == PS::Dsp && s[1] == 2 && s[2] == 1;
        elementSends += s[0] == PS::Dsp && s[1] == 3 ? 1 : 0;
    }
    EXPECT_TRUE(algorithmSent);
    EXPECT_GE(elementSends, 4);
    // One step: the choice, holding the units' former values.
    page->undoCurrentData();
    EXPECT_EQ(stored(2), QStringLiteral("Delay"));
}

// Choosing an algorithm stores and sends every default of it, also where a box shows
// that default already: Wah, Wah-Compressor, then Wah once left the LFO waveform "SIN"
// shown over a stored 100 ("RND"), which a later save sent. On the DSP tab and in a
// tone's DSP editor alike.
TEST_F(DspPageTest, EveryDefaultOfAChosenAlgorithmIsStoredAndSentWhateverTheBoxesShow)
{
    for (const bool tone : {false, true}) {
        SCOPED_TRACE(tone ? "tone's DSP editor" : "DSP tab");
        build(tone);
        for (const char *name : {"Wah", "Wah-Compressor", "Wah"})
            choose(QString::fromLatin1(name));
        drain();
        const unsigned id = page->parameter7Id().id;
        int checked = 0;
        for (DspParameter7UnitWidget *unit : page->parameter7Units()) {
            kyv::ted::gui::EditorPartsMixin *part = unit->currentParameterParts();
            if (!unit->isValid() || !part)
                continue;
            const unsigned index = DspEditorWidget::getPsIndexFromParts(part->asWidget());
            const QString expected = unit->getDefaultValueFromParts(part);
            EXPECT_EQ(stored(id, {}, index), expected) << "element " << index;
            EXPECT_EQ(keyboard->parameter(page->category(), id, index, container->memType(),
                                          uint(container->number())),
                      container->stringToPsValue(expected, id, {}, index))
                << "element " << index;
            ++checked;
        }
        EXPECT_GE(checked, 5);
    }
}

// Undo and redo of an algorithm choice send the algorithm once and each parameter value the
// step holds (the parameters of the algorithm chosen from) once, as stored; the restored
// algorithm's defaults, which the step writes over, never reach the keyboard. Every part
// then shows what is stored.
TEST_F(DspPageTest, UndoAndRedoOfAnAlgorithmChoiceSendEachStoredValueOnce)
{
    const struct {
        const char *from;
        const char *to;
        bool tone;
        bool solo;
    } cases[] = {
        {"Solo-Synth Delay", "Solo-Synth Chorus", false, true},
        {"Solo-Synth Delay", "Solo-Synth Chorus", true, true},
        // A named value (the LFO waveform) where the other algorithm has a plain one, and
        // more parameters after the choice than before it, or fewer.
        {"Wah", "Delay", false, false},
        {"Delay", "Wah", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + (c.tone ? " (tone)" : ""));
        // Part 1's timbre: 5 plays a solo-synth tone.
        keyboard->setParameter(PS::Tone, 6, c.solo ? 5 : 0);
        build(c.tone);
        if (c.solo)
            page->reloadAlgorithmList(5);
        choose(QString::fromLatin1(c.from));
        ASSERT_EQ(stored(page->algorithmId().id), QString::fromLatin1(c.from));
        // The set's own values, each away from its default.
        moveParameters();
        const QMap<unsigned, QString> own = storedParameters();
        ASSERT_FALSE(own.isEmpty());
        choose(QString::fromLatin1(c.to));
        ASSERT_EQ(stored(page->algorithmId().id), QString::fromLatin1(c.to));
        const QMap<unsigned, QString> chosen = storedParameters();

        clearSent();
        page->undoCurrentData();
        expectSentOnce(c.from, own.keys(), own);
        clearSent();
        page->redoCurrentData();
        expectSentOnce(c.to, own.keys(), chosen);
    }
}

// The keyboard may lose the values only the chosen algorithm has between the undo of
// the choice and its redo (a whole set sent under the other algorithm packs the named
// waveform "TRI" as 0): the redo sends them too, each once, as stored and shown. A set
// linked to the page's, which another page shows, takes the step's values without
// sending and sends none of its own either.
TEST_F(DspPageTest, ARedoOfAnAlgorithmChoiceSendsTheValuesTheStepLacks)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "with a linked set shown by another page" : "alone");
        keyboard->setParameter(PS::Tone, 6, 0);
        build();
        std::unique_ptr<DspEditorWidget> other;
        if (linked) {
            other = std::make_unique<DspEditorWidget>();
            other->m_dspListResourcePath = QStringLiteral(":/dsp/dsp.lst");
            auto *otherSet = new kyv::ted::data::PsDataContainer(PS::Dsp, other.get());
            other->setPsData(otherSet);
            other->reloadListItems();
            other->initialize();
            otherSet->unlock();
            other->reload();
            container->linkedContainers().append(otherSet);
        }
        choose(QStringLiteral("Reflection"));
        choose(QStringLiteral("Distortion-Chorus"));
        const QMap<unsigned, QString> chosen = storedParameters();
        ASSERT_EQ(chosen.value(2), QStringLiteral("TRI"));
        page->undoCurrentData();
        const unsigned id = page->parameter7Id().id;
        for (unsigned element = 0; element < 8; ++element)
            keyboard->setParameter(PS::Dsp, id, 0, element);

        clearSent();
        page->redoCurrentData();
        expectSentOnce("Distortion-Chorus", chosen.keys(), chosen);
        for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
            EXPECT_EQ(keyboard->parameter(PS::Dsp, id, it.key()),
                      container->stringToPsValue(it.value(), id, {}, it.key()))
                << "element " << it.key();
        if (other) {
            EXPECT_EQ(other->container()->getData(page->algorithmId().id, {}, 0),
                      QStringLiteral("Distortion-Chorus"));
            container->linkedContainers().clear();
        }
    }
}

// Pasting the "Algorithm & Parameters" group over another algorithm sends the pasted
// algorithm once and each pasted value once; its defaults, which the pasted values
// replace, never reach the keyboard. Undo brings back the values stored before the paste
// (not the pasted algorithm's defaults) and redo the pasted ones, each sent once too.
TEST_F(DspPageTest, PastingTheAlgorithmGroupAndItsUndoAndRedoSendEachStoredValueOnce)
{
    const struct {
        const char *copied;
        const char *over;
        bool tone;
        bool solo;
    } cases[] = {
        {"Solo-Synth Delay", "Solo-Synth Chorus", false, true},
        {"Wah", "Delay", false, false},
        {"Delay", "Wah", true, false},
    };
    const QString group = QStringLiteral("Algorithm & Parameters");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.copied) + " over " + c.over + (c.tone ? " (tone)" : ""));
        keyboard->setParameter(PS::Tone, 6, c.solo ? 5 : 0);
        build(c.tone);
        if (c.solo)
            page->reloadAlgorithmList(5);
        // The algorithm is stored once it has been chosen away from the first one shown.
        choose(QString::fromLatin1(c.over));
        choose(QString::fromLatin1(c.copied));
        moveParameters();
        const QMap<unsigned, QString> copied = storedParameters();
        ASSERT_FALSE(copied.isEmpty());
        {
            // The group's copy entry, as its action runs it.
            QAction copy;
            copy.setProperty("CopyDataKey", group);
            copy.setProperty("RegExpText", QStringLiteral("_DSP_((ALGORITHM)|(PARAMETER7))"));
            QObject::connect(&copy, SIGNAL(triggered()), page.get(), SLOT(copyData()));
            copy.trigger();
        }
        // The elements the group carries: those of the set, whatever algorithm they serve.
        QList<unsigned> carried;
        bool carriesAlgorithm = false;
        for (const auto &entry : page->copyBuffer(group)) {
            if (entry.first.contains(QStringLiteral("_DSP_PARAMETER7|")))
                carried << entry.first.section(QLatin1Char('|'), -1).toUInt();
            carriesAlgorithm |= entry.first.contains(QStringLiteral("_DSP_ALGORITHM|"));
        }
        ASSERT_TRUE(carriesAlgorithm);
        ASSERT_EQ(carried, copied.keys());
        choose(QString::fromLatin1(c.over));
        ASSERT_EQ(stored(page->algorithmId().id), QString::fromLatin1(c.over));
        const QMap<unsigned, QString> over = storedParameters();

        clearSent();
        page->pasteCopiedData(group);
        QCoreApplication::processEvents();
        expectSentOnce(c.copied, carried, copied);
        clearSent();
        page->undoCurrentData();
        QCoreApplication::processEvents();
        expectSentOnce(c.over, carried, over);
        clearSent();
        page->redoCurrentData();
        QCoreApplication::processEvents();
        expectSentOnce(c.copied, carried, copied);
    }
}

// (mode, state, answers) -> what the keyboard saw after the first send.
TEST_F(DspPageTest, LeavingTheDspEditScreen)
{
    build();
    struct Case {
        unsigned mode;
        unsigned state;
        int lostRequest;  // 0: every request answered; 1: the mode request lost; 2: the state request
        bool leaves;
    };
    const QList<Case> cases{
        {16, 0, 0, true}, {17, 1, 0, true},  {16, 1, 0, false}, {17, 0, 0, false},
        {3, 0, 0, false}, {16, 0, 1, false}, {16, 0, 2, false}, {17, 1, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " state " << c.state << " lost " << c.lostRequest);
        keyboard->setParameter(PS::System, 64, c.mode);
        keyboard->setParameter(PS::System, 66, c.state);
        clearSent();
        if (c.lostRequest) {
            kyv::vyro::midi::sim::SimFault fault;
            fault.kind = kyv::vyro::midi::sim::SimFault::NoAnswer;
            fault.action = kyv::vyro::sysex::IPR;
            fault.skip = c.lostRequest - 1;
            fault.count = -1;  // retries are lost too
            keyboard->injectFault(fault);
        }
        page->exitOzvDspEdit();
        keyboard->clearFaults();
        drain();
        QList<std::array<unsigned, 3>> expected{{PS::System, 65, 3}};
        if (c.leaves)
            expected += {{PS::System, 68, 0}, {PS::System, 69, 0}, {PS::System, 67, 15}};
        EXPECT_EQ(sends(), expected);
        // Requests (a lost one is retried): the mode always, the state after a 16 or 17.
        QSet<unsigned> asked;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.action == kyv::vyro::sysex::IPR && m.category == PS::System && (m.id == 64 || m.id == 66))
                asked.insert(m.id);
        const bool asksState = c.lostRequest != 1 && (c.mode == 16 || c.mode == 17);
        EXPECT_EQ(asked, asksState ? (QSet<unsigned>{64, 66}) : (QSet<unsigned>{64}));
    }
}

// A choice from the list part 1's former tone took: nothing is stored or sent, the list
// becomes the new tone's, the box and the units go on showing the stored algorithm (not
// the new list's first entry), and the user is told why.
TEST_F(DspPageTest, AChoiceTheTimbreDoesNotTakeIsRefused)
{
    zqtest::MessageBoxRecorder boxes;
    build();
    page->clearUndoBuffer();
    part<kyv::ted::gui::EditorPartsDial2>("rotarySwOnValueDial")->setValue(30);
    ASSERT_GT(page->getCurrentUndoBuffer()->count(), 1);
    keyboard->setParameter(PS::Tone, 6, 5);  // part 1 now plays a solo-synth tone
    clearSent();
    choose(QStringLiteral("Chorus"));
    EXPECT_EQ(stored(2), QStringLiteral("Delay")) << "nothing stored";
    EXPECT_EQ(algorithm()->count(), 7);
    EXPECT_EQ(algorithm()->currentIndex(), -1);
    EXPECT_EQ(algorithm()->currentText(), QStringLiteral("Delay"));
    EXPECT_TRUE(page->parameter7Units().at(6)->isValid()) << "Delay's seven parameters stay laid out";
    EXPECT_EQ(page->getCurrentUndoBuffer()->count(), 1);
    for (const auto &s : sends())
        EXPECT_FALSE(s[0] == PS::Dsp) << "sent id " << s[1];
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("solo-synth tone"))) << boxes.texts().first().toStdString();

    // The solo-synth list fits now: a choice from it is stored.
    choose(QStringLiteral("Solo-Synth Chorus"));
    EXPECT_EQ(stored(2), QStringLiteral("Solo-Synth Chorus"));
}

TEST_F(DspPageTest, AChoiceWithoutAnswerShowsTheStoredAlgorithmAgain)
{
    build();
    kyv::vyro::midi::sim::SimFault fault;
    fault.kind = kyv::vyro::midi::sim::SimFault::NoAnswer;
    fault.action = kyv::vyro::sysex::IPR;
    fault.count = 2;
    keyboard->injectFault(fault);
    choose(QStringLiteral("Chorus"));
    keyboard->clearFaults();
    EXPECT_EQ(stored(2), QStringLiteral("Delay"));
    EXPECT_EQ(algorithm()->currentText(), QStringLiteral("Delay"));
    EXPECT_EQ(algorithm()->count(), 46);
}

TEST_F(DspPageTest, AFullListInTheBoxStillNeverStoresAForeignAlgorithm)
{
    build();
    // Whatever the box holds, a normal tone never gets a solo-synth algorithm.
    algorithm()->setFilter(kyv::ted::gui::DspAlgorithmComboBox::Filter::None,
                           kyv::ted::data::PsItemStringTable::s_instance.getList({PS::Dsp, 2}));
    choose(QStringLiteral("Solo-Synth Delay"));
    EXPECT_EQ(stored(2), QStringLiteral("Delay"));
}

TEST_F(DspPageTest, DefaultingTheAlgorithmPicksTheListsFirstChoice)
{
    build();
    choose(QStringLiteral("Chorus"));
    ASSERT_EQ(stored(2), QStringLiteral("Chorus"));
    page->partsToDefault(algorithm());
    EXPECT_EQ(stored(2), QStringLiteral("Delay"));

    keyboard->setParameter(PS::Tone, 6, 5);
    page->reloadAlgorithmList(5);
    QCoreApplication::processEvents();
    page->partsToDefault(algorithm());
    EXPECT_EQ(stored(2), QStringLiteral("Solo-Synth Bypass"));
    EXPECT_FALSE(page->parameter7Units().at(0)->isValid()) << "the bypass has no parameters";
}

TEST_F(DspPageTest, AReloadMarksTheDspRecordChangedWithoutSending)
{
    build();
    container->disableSend();
    container->setData(QStringLiteral("0"), kyv::PsId::Dsp::Changed, {}, 0, false);
    container->enableSend();
    clearSent();
    page->reload();
    EXPECT_EQ(stored(8), QStringLiteral("1"));
    for (const auto &s : sends())
        EXPECT_FALSE(s[0] == PS::Dsp && s[1] == 8);
}

TEST_F(DspPageTest, TheToneVariantBindsTheToneIds)
{
    build(true);
    EXPECT_EQ(page->category(), PS::Tone);
    EXPECT_EQ(algorithm()->count(), 46);
    choose(QStringLiteral("Wah-Auto Pan"));
    EXPECT_EQ(stored(11), QStringLiteral("Wah-Auto Pan"));
    EXPECT_EQ(stored(12, {}, 1), QStringLiteral("32"));  // "Wah Rate" default
    EXPECT_TRUE(page->parameter7Units().at(6)->isValid());
    page->reload();
    EXPECT_EQ(stored(5), QStringLiteral("0")) << "no changed mark in a tone";
    // Published inside a tone page it keeps every area.
    page->setupForPublish();
    EXPECT_FALSE(part<QWidget>("rotaryGroupBox")->isHidden());

    build(false);
    page->setupForPublish();
    EXPECT_TRUE(part<QWidget>("rotaryGroupBox")->isHidden());
    EXPECT_TRUE(part<QWidget>("nameBase")->isHidden());
    EXPECT_TRUE(part<QWidget>("revSendBase")->isHidden());
}

// Loaded data shows its algorithm whichever tone the keyboard's part 1 played when the
// list was last built (a drum tone chosen after a solo-synth tone, a synth tone after a
// drum tone, a tone of the other kind than part 1's), with nothing logged, stored or sent;
// an algorithm the list lacks is shown by name, with no entry chosen.
TEST_F(DspPageTest, AReloadShowsTheStoredAlgorithmWhateverListWasShownBefore)
{
    struct Step {
        unsigned timbre;  // of the tone part 1 plays on the keyboard
        const char *algorithm;  // loaded into the page's set
    };
    const Step steps[] = {
        {5, "Solo-Synth Chorus"}, {2, "Delay"}, {5, "Solo-Synth Bypass"}, {0, "Chorus"},
        {5, "Reflection"},        {2, "Solo-Synth Delay"}, {2, "Delay"},
    };
    for (const bool tone : {true, false}) {
        build(tone);
        const unsigned id = tone ? 11 : 2;
        for (const Step &step : steps) {
            SCOPED_TRACE(testing::Message() << (tone ? "tone " : "DSP ") << step.timbre << " " << step.algorithm);
            keyboard->setParameter(PS::Tone, 6, step.timbre);
            container->assign({{container->getKey(id, {}, 0), QString::fromLatin1(step.algorithm)}});
            clearSent();
            zqtest::DebugCapture log;
            page->reload();
            QCoreApplication::processEvents();
            EXPECT_EQ(algorithm()->currentText(), QString::fromLatin1(step.algorithm));
            EXPECT_EQ(stored(id), QString::fromLatin1(step.algorithm));
            // A tone's set may be another tone's than part 1's: its list fits the set. A
            // DSP record is what part 1's tone plays through: its list is that tone's.
            const bool soloList =
                tone ? kyv::ted::gui::DspAlgorithmComboBox::isSoloSynthName(QString::fromLatin1(step.algorithm)) : step.timbre == 5;
            EXPECT_EQ(algorithm()->count(), soloList ? 7 : 46);
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
            for (const auto &s : sends())
                EXPECT_FALSE(s[0] == unsigned(tone ? PS::Tone : PS::Dsp)) << "sent id " << s[1];
        }
    }
}

// Writes pictures of the page with a few algorithms when ZQ_GRAB_DIR names a folder,
// for looking at them.
TEST_F(DspPageTest, GrabsForALook)
{
    const QString grabDir = qEnvironmentVariable("ZQ_GRAB_DIR");
    if (grabDir.isEmpty())
        GTEST_SKIP() << "set ZQ_GRAB_DIR to write the pictures";
    build();
    page->resize(page->sizeHint());
    page->show();
    const auto grabAs = [&](const QString &file) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->grab().save(grabDir + QLatin1Char('/') + file));
    };
    choose(QStringLiteral("Wah-Auto Pan"));
    grabAs(QStringLiteral("dsp_wahpan.png"));
    choose(QStringLiteral("Delay"));
    grabAs(QStringLiteral("dsp_delay.png"));
    choose(QStringLiteral("Rotary"));
    part<kyv::ted::gui::LookupComboBox>("rotarySwTarget")->setCurrentIndex(3);  // "Speed": named values
    grabAs(QStringLiteral("dsp_rotary_speed.png"));
    part<kyv::ted::gui::LookupComboBox>("rotarySwTarget")->setCurrentIndex(2);  // "Od Level": a number
    grabAs(QStringLiteral("dsp_rotary_level.png"));
}

}  // namespace dsppagetest
