// The area arithmetic and the files of a Parameter Edit tab on their own, without a
// widget: store areas, offered file names, saving and loading a tab's sets.

#include "paramedit/parametereditorareas.h"
#include "paramedit/parametereditorfiles.h"
#include "paramedit/parametereditorreselect.h"
#include "paramedit/parametereditorsamplingsend.h"

#include "../editor/editortesthelpers.h"

#include "base/datacategory.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "currentmodelguard.h"
#include "files/zq1file.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "messageboxrecorder.h"
#include "psdata/availabledatanames.h"
#include "psdata/dspareaswitchinfo.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "ui/messagedialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ped::gui::ParameterEditorAreas;
using kyv::ped::gui::ParameterEditorFiles;

}  // namespace

TEST(ParamEditCompute, OnlyTheLooperAreaOfSampledTonesIsTheLooperTone)
{
    struct Case {
        PS::Category category;
        PS::MemType memType;
        int area;
        bool looper;
    };
    // Only Sampling with Store and area 10 is the looper tone. Area 9, the User and Preset memory
    // types, and the Tone category are not.
    const Case cases[] = {
        {PS::Sampling, PS::Store, 10, true}, {PS::Sampling, PS::Store, 9, false},
        {PS::Sampling, PS::User, 10, false}, {PS::Sampling, PS::Preset, 10, false},
        {PS::Tone, PS::Store, 10, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParameterEditorAreas::isLooperTone(c.category, c.memType, c.area), c.looper)
            << c.category << " " << c.memType << " " << c.area;
}

TEST(ParamEditCompute, AreaNumbersCountStoreAreasAfterThePresets)
{
    // The guard fixes the model for this test's scope, so the category's preset count is the one
    // for mx852.
    const zqtest::CurrentModelGuard model(kyv::vyro::data::mx852Info());
    kyv::vyro::data::DspAreaSwitchInfo dsp;
    const int dspPresets = PS::PsUtility::categoryInfo(PS::Dsp).presetCount;
    ASSERT_GT(dspPresets, 0);
    struct Case {
        PS::MemType memType;
        int area;
        const kyv::vyro::data::AreaSwitchInfo *info;
        int expected;
    };
    // Preset area 5 gives 6. Store area 2 gives the preset count plus 2, plus 1 more when a switch
    // info is given. User area 4 stays 4, and MemTypeNone gives 0.
    const Case cases[] = {
        {PS::Preset, 5, &dsp, 6},
        {PS::Store, 2, &dsp, dspPresets + 2 + 1},
        {PS::Store, 2, nullptr, dspPresets + 2},
        {PS::User, 4, nullptr, 4},
        {PS::MemTypeNone, 7, &dsp, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParameterEditorAreas::getPsNumber(PS::Dsp, c.memType, c.area, c.info), c.expected)
            << c.memType << " " << c.area;
}

TEST(ParamEditCompute, DataFileCarriesItsDialogFilter)
{
    const zqtest::CurrentModelGuard model(kyv::vyro::data::mx852Info());
    // The factory is registered before dataFile is asked for a file.
    kyv::vyro::file::registerDataFileFactory();
    QString filter;
    const auto file = ParameterEditorFiles::dataFile(PS::Tone, &filter);
    ASSERT_TRUE(file);
    const QString extension = kyv::vyro::data::DataCategory::fromPsId(PS::Tone, 0)->fileExtension();
    // The filter is the file's description followed by "(*" and the category's extension.
    EXPECT_EQ(filter, QStringLiteral("%1 (*%2)").arg(file->description(), extension));
    EXPECT_TRUE(filter.endsWith(extension + QLatin1Char(')')));
    // A category without data files gives none and leaves the filter alone.
    QString untouched = QStringLiteral("kept");
    // System has no data file: the result is empty and the filter string is left as it was.
    EXPECT_FALSE(ParameterEditorFiles::dataFile(PS::System, &untouched));
    EXPECT_EQ(untouched, QStringLiteral("kept"));
    EXPECT_EQ(ParameterEditorFiles::categoryName(PS::Tone), PS::PsUtility::categoryInfo(PS::Tone).name);
}

TEST(ParamEditCompute, AnUnwritableSetFileIsTheWriteMessage)
{
    const zqtest::CurrentModelGuard model(kyv::vyro::data::mx852Info());
    // The message dialog is initialized before the recorder starts catching shown boxes.
    kyv::vyro::gui::MessageDialog::initialize();
    zqtest::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kyv::ted::data::PsDataContainer container(PS::Melody);
    const QString path = dir.filePath(QStringLiteral("set.txt"));
    EXPECT_TRUE(ParameterEditorFiles::saveSet(&container, path));
    EXPECT_TRUE(QFile::exists(path));
    // Pending events run first, so a message that is queued rather than shown at once is also
    // counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Under a regular file no folder can be made.
    const QString unwritable = path + QStringLiteral("/set.txt");
    // The path runs through set.txt, which is a file, so the save fails and leaves nothing behind.
    EXPECT_FALSE(ParameterEditorFiles::saveSet(&container, unwritable));
    EXPECT_FALSE(QFile::exists(unwritable));
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message names the file, not its folder.
    EXPECT_TRUE(boxes.shown.first().text.endsWith(QStringLiteral("\nset.txt")))
        << boxes.shown.first().text.toStdString();
    // The message must not contain the temporary folder's path.
    EXPECT_FALSE(boxes.shown.first().text.contains(dir.path())) << boxes.shown.first().text.toStdString();
}

using ParamEditSamplingEnvelopeTest = zqtest::EditorKeyboardTest;

// Every envelope value of the five visible splits goes out twice, to the split and to its
// right channel, with the split's value; nothing else is sent.
TEST_F(ParamEditSamplingEnvelopeTest, EachSplitsEnvelopesGoToItAndItsRightChannel)
{
    namespace SamplingId = kyv::PsId::Sampling;
    kyv::ted::data::PsDataContainer sampling(PS::Sampling);
    sampling.unlock();
    // The container is tied to User set 3, which every message below must carry as its set number.
    sampling.setPsRelationship(PS::User, 3);
    const auto attack = SamplingId::SplitAmpEnvelopeAttackTime;
    const auto depth = SamplingId::SplitPitchEnvelopeDepth;
    // Split 2's attack is 77. Block 7, split 2's right channel (2 + 5), has its own 5, and split
    // 4's depth is 11; the checks below show which values go out.
    sampling.setData(77u, attack.id, {2}, 0, false);
    sampling.setData(5u, attack.id, {7}, 0, false);
    sampling.setData(11u, depth.id, {4}, 0, false);
    clearSent();

    kyv::ped::gui::ParameterEditorSamplingSend::resendEnvelopes(&sampling);
    // The queued messages are delivered to the simulated keyboard before sentParams() is read.
    drain();

    struct Send {
        unsigned int block;
        unsigned int id;
        unsigned int value;
        // The defaulted == is what lets QList compare whole lists and run contains().
        bool operator==(const Send &) const = default;
    };
    QList<Send> sent;
    for (const zqtest::ParamMessage &m : sentParams()) {
        // Only IPS messages are collected; any other action is skipped.
        if (m.action != int(kyv::vyro::sysex::IPS))
            continue;
        ASSERT_EQ(m.category, int(PS::Sampling));
        EXPECT_EQ(m.setNumber, 3u);
        sent.append({m.blocks[0], m.id, m.value});
    }
    // 14 envelope parameters, five splits, two channels each.
    EXPECT_EQ(sent.size(), 14 * 5 * 2);
    QList<Send> attackSends;
    for (const Send &s : sent)
        if (s.id == attack.id)
            attackSends.append(s);
    QList<Send> expected;
    // The order is fixed: each split comes right before its right channel. Split 2, for example,
    // gives block 2 and then block 7, both with 77.
    for (unsigned int split = 0; split < 5; ++split) {
        const unsigned int value =
            sampling.getDataAsPsValue(attack.id, {static_cast<unsigned short>(split)}, 0);
        expected.append({split, attack.id, value});
        expected.append({split + 5, attack.id, value});
    }
    EXPECT_EQ(attackSends, expected);
    // The right channel's own value is overwritten with its split's.
    EXPECT_TRUE(sent.contains(Send{7, attack.id, 77}));
    EXPECT_TRUE(sent.contains(Send{9, depth.id, 11}));
    EXPECT_FALSE(sent.contains(Send{7, attack.id, 5}));
}

// A tab stores each of its sets in the store area that corresponds to the chosen one, or
// nothing at all when a set has none.
TEST(ParamEditCompute, StoreAreasGiveEverySetItsOwnAreaOrNone)
{
    const zqtest::CurrentModelGuard model(kyv::vyro::data::mx852Info());
    struct Case {
        const char *what;
        PS::Category category;
        int area;
        qsizetype sets;
        QList<int> expected;
    };
    // In these cases the sets after the first get ten times the chosen area plus a running index:
    // 30 to 39 twice for area 3, and 100 for the looper's area 10. 24 sets, or none at all, give
    // no areas.
    const Case cases[] = {
        {"one set of a plain category", PS::Tone, 3, 1, {3}},
        {"a sampled tone, its wave parameters and its instruments",
         PS::Sampling,
         3,
         21,
         {3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
        {"the looper's tone", PS::Sampling, 10, 2, {10, 100}},
        {"more sets than the category has areas for", PS::Sampling, 3, 24, {}},
        {"no set", PS::Tone, 3, 0, {}},
        {"a category without data files keeps the area", PS::System, 7, 1, {7}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParameterEditorAreas::storeAreas(c.category, c.area, c.sets), c.expected) << c.what;
}

TEST(ParamEditCompute, TheOfferedFileNameIsTheSetsNameElseTheModelAndTheTime)
{
    // A fixed time keeps the fallback name reproducible. The expected strings show it as a
    // two-digit year, month and day, then hour, minute and second.
    const QDateTime now(QDate(2026, 12, 15), QTime(14, 30, 5));
    struct Case {
        const char *setName;
        const char *expected;
    };
    // Names and the model are trimmed, a blank or empty name falls back to the model and the time,
    // and a slash becomes an underscore.
    const Case cases[] = {
        {"  Grand Piano ", "Grand Piano.ZQT"},
        {"   ", "ZQ-M4_261215-143005.ZQT"},
        {"", "ZQ-M4_261215-143005.ZQT"},
        {"a/b", "a_b.ZQT"},  // a typed name never becomes a folder
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParameterEditorFiles::defaultFileName(
                      QString::fromLatin1(c.setName), QStringLiteral(" ZQ-M4 "), now, QStringLiteral(".ZQT")),
                  QString::fromLatin1(c.expected))
            << '"' << c.setName << '"';
}

// A saved set reads back into a tab of the same sets, with its names made what the
// keyboard can show; a file that cannot be read or does not fit the sets is refused.
TEST(ParamEditCompute, SavedSetsLoadBackIntoTheSetsThatFitThem)
{
    const zqtest::CurrentModelGuard model(kyv::vyro::data::mx852Info());
    kyv::vyro::file::registerDataFileFactory();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using Loaded = ParameterEditorFiles::Loaded;
    // A null filter pointer is accepted when no filter text is wanted.
    const auto file = ParameterEditorFiles::dataFile(PS::Tone, nullptr);
    ASSERT_TRUE(file);
    // The tone file holds one set of each of its categories, the tone's among them.
    const auto tonesFile = file.dynamicCast<kyv::vyro::file::Zq1File>();
    ASSERT_TRUE(tonesFile);
    std::vector<std::unique_ptr<kyv::ted::data::PsDataContainer>> containers;
    QList<ParameterEditorFiles::Set> sets;
    // One container per category, in the file's order, so a set's index is its category's
    // position.
    for (PS::Category category : tonesFile->categories()) {
        containers.push_back(std::make_unique<kyv::ted::data::PsDataContainer>(category));
        sets.append({category, containers.back().get()});
    }
    const qsizetype toneSet = tonesFile->categories().indexOf(PS::Tone);
    ASSERT_GE(toneSet, 0);
    kyv::ted::data::PsDataContainer &tone = *containers.at(toneSet);
    tone.unlock();
    const QList<PS::ParamId> names = kyv::ted::data::AvailableDataNames::nameParameters(PS::Tone);
    ASSERT_FALSE(names.isEmpty());
    // A control character in the name: the keyboard cannot show it.
    tone.setData(1u, names.first().id, {}, 0, false);
    const QString path = dir.filePath(QStringLiteral("tone.zqt"));
    ASSERT_EQ(ParameterEditorFiles::saveSets(*file, sets, path), kyv::vyro::file::FileError::None);

    // The raw bytes are taken from the tone container itself. After toAvailable they are what the
    // loaded body must equal.
    const QByteArray raw = kyv::ted::data::PsAllParameterHandler::psDataToBinary(&tone);
    const Loaded loaded =
        ParameterEditorFiles::loadSets(*ParameterEditorFiles::dataFile(PS::Tone, nullptr), path, sets);
    ASSERT_EQ(loaded.fault, Loaded::Fault::None);
    ASSERT_EQ(loaded.setOfBody.size(), sets.size());
    ASSERT_EQ(loaded.data.size(), sets.size());
    // setOfBody maps a body's position to a set's index, so the tone's body is found by looking up
    // the tone set.
    const qsizetype toneBody = loaded.setOfBody.indexOf(toneSet);
    ASSERT_GE(toneBody, 0);
    EXPECT_EQ(loaded.data.at(toneBody), kyv::ted::data::AvailableDataNames::toAvailable(PS::Tone, raw));
    EXPECT_NE(loaded.data.at(toneBody), raw) << "the name was made showable";
    // Sorted, setOfBody must read 0, 1, 2 and so on, so each set gets exactly one body.
    QList<qsizetype> everySet = loaded.setOfBody;
    std::sort(everySet.begin(), everySet.end());
    for (qsizetype set = 0; set < everySet.size(); ++set)
        EXPECT_EQ(everySet.at(set), set) << "every set gets one body";

    kyv::ted::data::PsDataContainer melody(PS::Melody);
    const Loaded wrongSets = ParameterEditorFiles::loadSets(
        *ParameterEditorFiles::dataFile(PS::Tone, nullptr), path, {{PS::Melody, &melody}});
    // One Melody set does not fit the tone file's sets: a Format fault, with no data.
    EXPECT_EQ(wrongSets.fault, Loaded::Fault::Format);
    EXPECT_TRUE(wrongSets.data.isEmpty());

    const Loaded missing = ParameterEditorFiles::loadSets(*ParameterEditorFiles::dataFile(PS::Tone, nullptr),
                                                          dir.filePath(QStringLiteral("none.zqt")), sets);
    // A file that does not exist is a Read fault, and readError carries a file error.
    EXPECT_EQ(missing.fault, Loaded::Fault::Read);
    EXPECT_NE(missing.readError, kyv::vyro::file::FileError::None);

    QFile garbage(dir.filePath(QStringLiteral("garbage.zqt")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(64, 'x'));
    garbage.close();
    const Loaded notOurs = ParameterEditorFiles::loadSets(*ParameterEditorFiles::dataFile(PS::Tone, nullptr),
                                                          garbage.fileName(), sets);
    // Any fault will do here; which one is not pinned.
    EXPECT_NE(notOurs.fault, Loaded::Fault::None);

    // Bytes after the last body, covered by the CRC, belong to no body: the sets load as
    // from the file without them, as every reader of the file takes it (the sets are at
    // their full sizes). A third body the header counts is another number of sets than
    // the tab's: refused.
    QFile savedFile(path);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    const QByteArray whole = savedFile.readAll();
    savedFile.close();
    const int count = int(tonesFile->categories().size());
    // The header is 24 bytes, then 8 bytes per body entry, so with two categories the bodies would
    // start at byte 40.
    const int bodiesAt = 24 + 8 * count;
    // Computes the CRC32 of everything from `at` onward and writes it little-endian into bytes 12
    // to 15.
    const auto withCrc = [](QByteArray bytes, int at) {
        const quint32 crc = kyv::vyro::file::ZqFile::crc32(bytes.mid(at));
        for (int i = 0; i < 4; ++i)
            bytes[12 + i] = char((crc >> (8 * i)) & 0xFF);
        return bytes;
    };
    // The value is encoded little-endian, lowest byte first.
    const auto u32 = [](quint32 value) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // The count at bytes 20 to 23 becomes count + 1, a ninth-to-sixteenth byte entry for Tone with
    // the raw size is added after the old table, and raw is appended after the old bodies.
    QByteArray thirdCounted = whole.left(20) + u32(quint32(count + 1)) + whole.mid(24, 8 * count)
                              + u32(quint32(PS::Tone)) + u32(quint32(raw.size())) + whole.mid(bodiesAt) + raw;
    // The table is 8 bytes longer now, so the CRC starts 8 bytes later.
    thirdCounted = withCrc(thirdCounted, bodiesAt + 8);
    const struct {
        const char *what;
        QByteArray bytes;
        bool refused;
    } tails[] = {
        {"as saved", whole, false},
        {"a copy of the tone's body after the last", withCrc(whole + raw, bodiesAt), false},
        {"one byte more", withCrc(whole + 'x', bodiesAt), false},
        {"four bytes more", withCrc(whole + QByteArray(4, '\0'), bodiesAt), false},
        {"a third body counted in the header", thirdCounted, true},
    };
    // Each case overwrites the same tail file before it is loaded.
    for (const auto &t : tails) {
        const QString tailPath = dir.filePath(QStringLiteral("tail.zqt"));
        QFile out(tailPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(t.bytes);
        out.close();
        const Loaded read = ParameterEditorFiles::loadSets(*ParameterEditorFiles::dataFile(PS::Tone, nullptr),
                                                           tailPath, sets);
        EXPECT_EQ(read.fault != Loaded::Fault::None, t.refused) << t.what;
        if (!t.refused) {
            // A tail that is accepted must load exactly what the untouched file loaded.
            EXPECT_EQ(read.setOfBody, loaded.setOfBody) << t.what;
            EXPECT_EQ(read.data, loaded.data) << t.what;
        } else {
            EXPECT_TRUE(read.data.isEmpty()) << t.what;
        }
    }
}

using ParamEditReselectTest = zqtest::EditorKeyboardTest;

// A reset selects the area again; for a performance the keyboard's performance filter is
// lifted meanwhile and put back to what it was, whatever the reselection gave.
TEST_F(ParamEditReselectTest, APerformanceIsReselectedWithItsFilterLiftedAndPutBack)
{
    using kyv::ped::gui::ParameterEditorReselect;
    using Outcome = ParameterEditorReselect::Outcome;
    const unsigned int filterId = kyv::PsId::Spec::PatchFilter.id;
    // The simulated keyboard starts with filter 6, which every case must see restored.
    keyboard->setParameter(PS::Spec, filterId, 6);
    struct Case {
        const char *what;
        PS::Category category;
        bool reselected;
        Outcome expected;
        QList<unsigned int> filterSends;
        unsigned int filterDuring;
    };
    // For Patch the filter is sent as 0 and then as 6, and 0 is read during the callback. For Tone
    // no filter is sent and 6 stays. The outcome follows the callback's result.
    const Case cases[] = {
        {"a performance", PS::Patch, true, Outcome::Done, {0, 6}, 0},
        {"a performance not reselected", PS::Patch, false, Outcome::Failed, {0, 6}, 0},
        {"a tone", PS::Tone, true, Outcome::Done, {}, 6},
        {"a tone not reselected", PS::Tone, false, Outcome::Failed, {}, 6},
    };
    for (const Case &c : cases) {
        clearSent();
        // 99 is never a value the cases expect, so a callback that did not run would show up.
        unsigned int during = 99;
        const Outcome outcome = ParameterEditorReselect::withPerformanceFilterLifted(
            kyv::ted::data::PsDataContainer::keyComm(), c.category, [&] {
                // Draining inside the callback lets the lift reach the keyboard before the filter
                // is read.
                drain();
                during = keyboard->parameter(PS::Spec, filterId);
                return c.reselected;
            });
        drain();
        QList<unsigned int> filterSends;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPS, PS::Spec, filterId))
                filterSends.append(m.value);
        EXPECT_EQ(outcome, c.expected) << c.what;
        EXPECT_EQ(filterSends, c.filterSends) << c.what;
        EXPECT_EQ(during, c.filterDuring) << c.what;
        // Whatever the case, the keyboard's filter ends at 6.
        EXPECT_EQ(keyboard->parameter(PS::Spec, filterId), 6u) << c.what;
    }
}

TEST_F(ParamEditReselectTest, AnUnreadFilterChangesNothingAndDoesNotReselect)
{
    using kyv::ped::gui::ParameterEditorReselect;
    const unsigned int filterId = kyv::PsId::Spec::PatchFilter.id;
    keyboard->setParameter(PS::Spec, filterId, 6);
    // A NoAnswer fault on the IPR action leaves the filter unread.
    kyv::vyro::midi::sim::SimFault lost;
    lost.kind = kyv::vyro::midi::sim::SimFault::NoAnswer;
    lost.action = kyv::vyro::sysex::IPR;
    clearSent();
    keyboard->injectFault(lost);
    bool ran = false;
    // The callback records whether it ran; FilterUnread must come back without running it.
    const auto outcome = ParameterEditorReselect::withPerformanceFilterLifted(
        kyv::ted::data::PsDataContainer::keyComm(), PS::Patch, [&] { return ran = true; });
    // Faults are cleared before draining, so any queued message would still be delivered and
    // counted.
    keyboard->clearFaults();
    drain();
    EXPECT_EQ(outcome, ParameterEditorReselect::Outcome::FilterUnread);
    EXPECT_FALSE(ran);
    // No IPS message at all may go out.
    for (const zqtest::ParamMessage &m : sentParams())
        EXPECT_NE(m.action, int(kyv::vyro::sysex::IPS))
            << "nothing is sent: " << m.category << " " << m.id << " " << m.value;
    EXPECT_EQ(keyboard->parameter(PS::Spec, filterId), 6u);
}
