/*
 * Tests EditDataSelector's list of data areas and the dialog around it. Each setup (setState,
 * setupForDsp, setupForEtcPartToneSelection, setStateForLooper and setupForUserAreaSelector) sets
 * its own title, rows and radio buttons. Other tests check which row is chosen at open and how OK
 * writes that row back into m_data. They also cover how edited areas are marked and what the
 * static caption helpers return. The simulated-keyboard tests check user-area names arriving one
 * read at a time, the <Error> marking after repeated failures, and that closing the dialog stops
 * reading.
 */
#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "editor/editdataselector.h"
#include "simkeyboardtest.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <QSignalSpy>

#include <gtest/gtest.h>

using kyv::ped::gui::EditDataSelector;
using kyv::vyro::data::DataCategory;
using kyv::vyro::midi::sim::SimFault;
namespace PS = kyv::vyro::sysex::PS;

namespace {

QTreeWidget *list(EditDataSelector &d)
{
    // The list is found by object name, so renaming it in the form breaks every test here.
    return d.findChild<QTreeWidget *>(QStringLiteral("dataList"));
}

QString cell(EditDataSelector &d, int row, int column)
{
    QTreeWidgetItem *item = list(d)->topLevelItem(row);
    // A missing row gives a placeholder instead of a null dereference, so a short list fails the
    // comparison rather than crashing.
    return item ? item->text(column) : QStringLiteral("<no row>");
}

TEST(EditDataSelectorTest, NewDialogShowsThePresetSoloSynthList)
{
    EditDataSelector d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Performance Data Selector"));
    // A fresh dialog shows the performance title and an empty list.
    EXPECT_EQ(list(d)->topLevelItemCount(), 0) << "empty until a state is set";
    // A null state switches to tones and lists the Synth presets.
    d.setState(nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Tone Data Selector"));
    // Presets come from the current keyboard's list, so rows are checked against that list.
    const QStringList presets = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->getPresetDataList(
        DataCategory::fromPsId(PS::Synth, 0));
    ASSERT_FALSE(presets.isEmpty());
    ASSERT_EQ(list(d)->topLevelItemCount(), presets.size());
    // The first row is current when no state names an area.
    EXPECT_EQ(list(d)->indexOfTopLevelItem(list(d)->currentItem()), 0);
    EXPECT_EQ(cell(d, 0, 2), presets.first());
    // Column 1 holds the area label, with the "P:" prefix for presets; column 2 holds the name.
    EXPECT_TRUE(cell(d, 0, 1).startsWith(QStringLiteral("P:")));
    // The label column uses a typewriter font hint.
    EXPECT_EQ(list(d)->topLevelItem(0)->font(1).styleHint(), QFont::TypeWriter);
    EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("preset"))->isChecked());
    EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("special"))->isHidden());
    EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("vornLayer"))->isHidden());

}

// The list opens with the current area chosen, or the first row where there is none or
// the list does not hold it (the last row for an area past its end): OK always takes a
// row.
TEST(EditDataSelectorTest, TheListOpensWithTheCurrentAreaOrTheFirstRowChosen)
{
    struct Case {
        int memType;
        int area;
        int row;
    };
    // −2 in row stands for the last row, because the count is known only after setState.
    const Case cases[] = {{PS::Preset, 3, 3}, {PS::Preset, -1, 0}, {PS::Preset, 0, 0}, {PS::Preset, 100000, -2}};
    for (const Case &c : cases) {
        EditDataSelector d;
        EditDataSelector::Data state{c.memType, PS::Melody, c.area, QString(), QString()};
        d.setState(&state);
        const int count = list(d)->topLevelItemCount();
        ASSERT_GT(count, 3);
        // An area past the end, such as 100000, selects the last row.
        const int row = c.row == -2 ? count - 1 : c.row;
        EXPECT_EQ(list(d)->indexOfTopLevelItem(list(d)->currentItem()), row) << c.area;
        ASSERT_EQ(list(d)->selectedItems().size(), 1) << c.area;
        EXPECT_EQ(list(d)->selectedItems().first(), list(d)->topLevelItem(row)) << c.area;
        d.show();
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.area;
        // OK writes the chosen row back as the area, so even an area −1 comes back as 0.
        EXPECT_EQ(d.m_data->area, row) << c.area;
        EXPECT_EQ(d.m_data->category, int(PS::Melody));
    }
}

TEST(EditDataSelectorTest, EditedAreasAreMarked)
{
    EditDataSelector d;
    d.setState(nullptr);
    // The label of row 1 identifies that area as edited.
    const QString second = cell(d, 1, 1);
    d.assignEditedInfo({second});
    // The list is built again so the new mark shows.
    d.setState(nullptr);
    // Only the edited row gets the "!" in column 0.
    EXPECT_EQ(cell(d, 1, 0), QStringLiteral("!"));
    EXPECT_EQ(cell(d, 0, 0), QString());
}

TEST(EditDataSelectorTest, DspToneChoiceAndOk)
{
    EditDataSelector d;
    d.setupForDsp();
    // The memory type is −1 and is passed back unchanged after OK.
    EditDataSelector::Data state{-1, PS::Dsp, 0, QString(), QString()};
    d.setState(&state);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("DSP Data Selector"));
    auto *special = d.findChild<QRadioButton *>(QStringLiteral("special"));
    EXPECT_EQ(special->text(), QStringLiteral("Tone"));
    EXPECT_FALSE(special->isHidden());
    EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("timbreGroupBox"))->isHidden());
    // In DSP mode the list holds a single "Tone-DSP" row, and the timbre choice is hidden.
    ASSERT_EQ(list(d)->topLevelItemCount(), 1);
    EXPECT_EQ(cell(d, 0, 2), QStringLiteral("Tone-DSP"));
    d.show();
    // The spies are set before the click, to catch the signals OK emits.
    QSignalSpy rejected(&d, &QDialog::rejected);
    QSignalSpy finished(&d, &QDialog::finished);
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(rejected.count(), 0) << "OK never announces a cancel";
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).toInt(), int(QDialog::Accepted));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.m_data->memType, -1);
    EXPECT_EQ(d.m_data->category, int(PS::Dsp));
    EXPECT_EQ(d.m_data->area, 0);
    // OK marks the dialog closed as well as hiding it.
    EXPECT_TRUE(d.m_closed);
}

TEST(EditDataSelectorTest, OkWithoutRowKeepsTheDialogOpen)
{
    EditDataSelector d;
    d.show();
    // With no state set the list has no row, so OK does nothing and the area text stays empty.
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.m_data->areaText, QString());
}

// A list without rows (the keyboard has no preset sampled tones) offers no OK; a list
// with rows offers it again.
TEST(EditDataSelectorTest, AnEmptyListOffersNoOk)
{
    EditDataSelector d;
    // This mode disables the synth timbres (see the next test), so preset sampled tones are the
    // first list shown here.
    d.setupForEtcPartToneSelection();
    EditDataSelector::Data state{int(PS::Preset), int(PS::Sampling), 0, QString(), QString()};
    d.setState(&state);
    auto *ok = d.findChild<QPushButton *>(QStringLiteral("ok"));
    ASSERT_EQ(list(d)->topLevelItemCount(), 0);
    EXPECT_FALSE(ok->isEnabled());
    // PCM lists rows and enables OK; user waves list none and disable it again.
    d.findChild<QRadioButton *>(QStringLiteral("pcm"))->click();
    ASSERT_GT(list(d)->topLevelItemCount(), 0);
    EXPECT_TRUE(ok->isEnabled());
    d.findChild<QRadioButton *>(QStringLiteral("userWave"))->click();
    EXPECT_FALSE(ok->isEnabled());
}

TEST(EditDataSelectorTest, PartToneSelectionDisablesSynthTimbres)
{
    EditDataSelector d;
    d.setupForEtcPartToneSelection();
    EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("soloSynth"))->isEnabled());
    EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("drawbarOrgan"))->isEnabled());
    EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("pcm"))->isEnabled());
    EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("userWave"))->isEnabled());
}

TEST(EditDataSelectorTest, PresetCaptions)
{
    // With no memory type both the label and the name are empty.
    const auto none = EditDataSelector::getDataSelectorButtonText(PS::Synth, PS::MemTypeNone, 3);
    EXPECT_TRUE(none.first.isEmpty());
    EXPECT_TRUE(none.second.isEmpty());
    const QStringList presets = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->getPresetDataList(
        DataCategory::fromPsId(PS::Synth, 0));
    const auto first = EditDataSelector::getDataSelectorButtonText(PS::Synth, PS::Preset, 0);
    EXPECT_EQ(first.second, presets.first());
    // One past the last preset still gets a label, but no name.
    const auto beyond = EditDataSelector::getDataSelectorButtonText(PS::Synth, PS::Preset, int(presets.size()));
    EXPECT_FALSE(beyond.first.isEmpty());
    EXPECT_EQ(beyond.second, QString()) << "a preset area beyond the list has no name";
    // Sampling user area 10 is the Temporary slot, labelled U:210.
    const auto looper = EditDataSelector::getDataSelectorButtonText(PS::Sampling, PS::Store, 10);
    EXPECT_EQ(looper.first, QStringLiteral("U:210"));
    EXPECT_EQ(looper.second, QStringLiteral("Temporary"));
    // With the LOOPER option, area 7 is shown plainly as U:7.
    EXPECT_EQ(EditDataSelector::areaNumberToUiString(PS::Sampling, PS::Store, 7, {QStringLiteral("LOOPER")}),
              QStringLiteral("U:7"));
}

class EditDataSelectorSimTest : public zqtest::SimKeyboardTest
{
protected:
    // Uses the Process communicator.
    EditDataSelectorSimTest()
        : SimKeyboardTest(Communicator::Process)
    {
    }
    // Stores a sampled tone's name where the keyboard keeps user area `area`.
    void nameSamplingArea(int area, const QString &name)
    {
        // The UI store area is mapped to the keyboard's base area before the name is written.
        const DataCategory *category = DataCategory::fromPsId(PS::Sampling, 0);
        m_keyboard->setArea(category->areaDataCategory(), PS::Store, quint32(category->uiStoreAreaToBaseArea(area)),
                            QByteArray(16, '\0'), name);
    }
};

TEST_F(EditDataSelectorSimTest, SamplingUserListReadsNamesAndEndsWithTemporary)
{
    nameSamplingArea(0, QStringLiteral("MyWave 01"));
    EditDataSelector d;
    // The state names sampling area 0 with memory type 2.
    EditDataSelector::Data state{2, PS::Sampling, 0, QString(), QString()};
    d.setState(&state);
    const int stores = PS::PsUtility::categoryInfo(PS::Sampling).storeCount;
    // One row per store area plus the Temporary row at the end.
    ASSERT_EQ(list(d)->topLevelItemCount(), stores + 1);
    EXPECT_EQ(cell(d, stores, 1), QStringLiteral("U:210"));
    EXPECT_EQ(cell(d, stores, 2), QStringLiteral("Temporary"));
    EXPECT_EQ(cell(d, 0, 1), QStringLiteral("U:200"));
    // Names arrive one read at a time; this waits until the last store row has been read.
    QTRY_COMPARE_WITH_TIMEOUT(cell(d, stores - 1, 2), QStringLiteral("<Empty>"), 60000);
    // Trimmed because the shown name may carry padding.
    EXPECT_EQ(cell(d, 0, 2).trimmed(), QStringLiteral("MyWave 01"));
    EXPECT_EQ(cell(d, 1, 2), QStringLiteral("<Empty>"));
}

TEST_F(EditDataSelectorSimTest, LooperLabelsCountFromZero)
{
    EditDataSelector d;
    EditDataSelector::Data state{2, PS::Sampling, 0, QString(), QString()};
    // Looper mode numbers rows from U:0, hides the memory-type group and drops the Temporary row.
    d.setStateForLooper(&state);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Looper Data Selector"));
    EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("memTypeGroupBox"))->isHidden());
    const int stores = PS::PsUtility::categoryInfo(PS::Sampling).storeCount;
    ASSERT_EQ(list(d)->topLevelItemCount(), stores) << "no Temporary row in looper mode";
    for (int i = 0; i < stores; ++i)
        EXPECT_EQ(cell(d, i, 1), QStringLiteral("U:%1").arg(i));
    QTRY_COMPARE_WITH_TIMEOUT(cell(d, stores - 1, 2), QStringLiteral("<Empty>"), 60000);
}

TEST_F(EditDataSelectorSimTest, EleventhFailedReadShowsError)
{
    SimFault fault;
    fault.kind = SimFault::Err;
    // A count of −1 leaves the fault in place until clearFaults at the end.
    fault.count = -1;
    m_keyboard->injectFault(fault);
    EditDataSelector d;
    EditDataSelector::Data state{2, PS::Sampling, 0, QString(), QString()};
    d.setState(&state);
    // The first area fails until the retry count reaches MaxErrorRetries, then shows <Error>.
    QTRY_COMPARE_WITH_TIMEOUT(cell(d, 0, 2), QStringLiteral("<Error>"), 60000);
    EXPECT_EQ(d.m_errorRetryCount, EditDataSelector::MaxErrorRetries);
    // After ten failures in a row, every further failing area is marked at once.
    const int stores = PS::PsUtility::categoryInfo(PS::Sampling).storeCount;
    QTRY_COMPARE_WITH_TIMEOUT(cell(d, stores - 1, 2), QStringLiteral("<Error>"), 60000);
    // Once the limit is reached, later areas are marked <Error> without further retries.
    EXPECT_EQ(cell(d, 1, 2), QStringLiteral("<Error>"));
    m_keyboard->clearFaults();
}

TEST_F(EditDataSelectorSimTest, ClosedDialogStopsReading)
{
    EditDataSelector d;
    d.show();
    EditDataSelector::Data state{2, PS::Sampling, 0, QString(), QString()};
    d.setState(&state);
    // Closing while the first read is in flight; drain and processEvents then deliver its reply.
    d.close();
    drain();
    QCoreApplication::processEvents();
    // The reply arriving after close is ignored, and no further area is read.
    EXPECT_EQ(cell(d, 0, 2), QStringLiteral("<Loading>")) << "the reply to the read in flight is ignored";
    EXPECT_EQ(cell(d, 1, 2), QStringLiteral("<Loading>")) << "no further area is read";
}

TEST_F(EditDataSelectorSimTest, UserAreaSelectorForSamplingLeavesOneRow)
{
    EditDataSelector d;
    // Area 3 is preselected and is the only enabled row; column 0 is hidden.
    d.setupForUserAreaSelector(PS::Sampling, 3);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Select User Tone Area"));
    EXPECT_TRUE(list(d)->isColumnHidden(0));
    EXPECT_EQ(list(d)->indexOfTopLevelItem(list(d)->currentItem()), 3);
    for (int i = 0; i < list(d)->topLevelItemCount(); ++i)
        EXPECT_EQ(bool(list(d)->topLevelItem(i)->flags() & Qt::ItemIsEnabled), i == 3) << i;
    d.close();
}

TEST_F(EditDataSelectorSimTest, UserCaptionReadsTheNameAndDoublesAmpersands)
{
    const DataCategory *synth = DataCategory::fromPsId(PS::Synth, 0);
    // Writes a name containing & to Synth user area 5 on the simulated keyboard.
    m_keyboard->setArea(synth->areaDataCategory(), PS::Store, quint32(synth->uiStoreAreaToBaseArea(5)),
                        QByteArray(16, '\0'), QStringLiteral("Rock&Roll Lead"));
    const auto caption = EditDataSelector::getDataSelectorButtonText(PS::Synth, PS::Store, 5);
    EXPECT_EQ(caption.first, QStringLiteral("U:005"));
    // The & is doubled, so a button shows it as text rather than treating it as a mnemonic marker.
    EXPECT_EQ(caption.second, QStringLiteral("Rock&&Roll Lead"));
    bool selectedTone = false;
    // Looks for a System parameter 25 message with the Tone value among the sent messages.
    for (const zqtest::ParamMessage &m : sentParams())
        selectedTone |= m.is(kyv::vyro::sysex::IPS, PS::System, 25) && m.value == unsigned(PS::Tone);
    EXPECT_TRUE(selectedTone) << "tones are selected through the Tone category";

    m_keyboard->clearTranscript();
    // With no memory type the caption helper reads nothing from the keyboard.
    EditDataSelector::getDataSelectorButtonText(PS::Synth, PS::MemTypeNone, 5);
    drain();
    // The transcript holds only the request drain itself sends.
    EXPECT_EQ(sent().size(), 1) << "only the drain's own request";
}

}  // namespace
