// The MIDI preference dialog and the device switcher on the process's communicator,
// whose device handler lists the simulated keyboard as a device pair.
#include "../../editor/editortesthelpers.h"

#include "comm/keyboardcommunicator.h"
#include "midi/devicehandler.h"
#include "midi/indevice.h"
#include "midi/sim/simbackend.h"
#include "psdata/settings.h"
#include "toneeditor/tools/midideviceswitcher.h"
#include "toneeditor/tools/preferencedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using kyv::ted::data::MidiDeviceSwitcher;
using kyv::ted::data::Settings;
using kyv::ted::gui::PreferenceDialog;

const QString kValko = QStringLiteral("VALKO USB-MIDI");

class PreferenceTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        PreferenceDialog::setWarningBox([this](QWidget *, const QString &text) { warnings.append(text); });
    }
    void TearDown() override
    {
        PreferenceDialog::setWarningBox({});
        EditorKeyboardTest::TearDown();
    }
    kyv::vyro::midi::DeviceHandler *handler() const { return m_comm->deviceHandler(); }
    bool pairOpen() const { return handler()->hasInDevice() && handler()->hasOutDevice(); }
    static QVariant &setting(const char *key) { return (*Settings::s_current)[QString::fromLatin1(key)]; }
    template<typename T> static T *child(PreferenceDialog &dialog, const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }
    static void pressOk(PreferenceDialog &dialog)
    {
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    }
    static QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out.append(box->itemText(i));
        return out;
    }
    QStringList warnings;
};

TEST_F(PreferenceTest, ListsTheDevicesInTheHandlersOrder)
{
    m_backend->addSource(QStringLiteral("Second IN"), keyboard);
    m_backend->addDestination(QStringLiteral("Second OUT"), keyboard);
    PreferenceDialog dialog(nullptr);
    QStringList in;
    for (const auto &info : handler()->inDeviceInfoList())
        in.append(info.toString());
    QStringList out;
    for (const auto &info : handler()->outDeviceInfoList())
        out.append(info.toString());
    EXPECT_EQ(items(child<QComboBox>(dialog, "midiInDevice")), in);
    EXPECT_EQ(items(child<QComboBox>(dialog, "midiOutDevice")), out);
    EXPECT_TRUE(in.contains(kValko) && in.contains(QStringLiteral("Second IN")));
    EXPECT_TRUE(out.contains(kValko) && out.contains(QStringLiteral("Second OUT")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preference"));
}

TEST_F(PreferenceTest, StoredSettingsChooseTheItemsAndBoxes)
{
    m_backend->addSource(QStringLiteral("Second IN"), keyboard);
    const struct {
        const char *in;
        const char *thru;
        const char *log;
        const char *shownIn;
        bool thruChecked;
        bool logChecked;
    } cases[] = {
        {"Second IN", "1", "1", "Second IN", true, true},
        {"second in", "on", "2", nullptr, false, false},  // case differs: item 0
        {"", "", "0", nullptr, false, false},
        {"Gone", "1", "", nullptr, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        setting("MidiInDevice") = QString::fromLatin1(c.in);
        setting("MidiThru") = QString::fromLatin1(c.thru);
        setting("LogSentMidiMessages") = QString::fromLatin1(c.log);
        PreferenceDialog dialog(nullptr);
        auto *inBox = child<QComboBox>(dialog, "midiInDevice");
        EXPECT_EQ(inBox->currentText(), c.shownIn ? QString::fromLatin1(c.shownIn) : inBox->itemText(0));
        EXPECT_EQ(child<QCheckBox>(dialog, "midiThru")->isChecked(), c.thruChecked);
        EXPECT_EQ(child<QCheckBox>(dialog, "logSentMidiMessage")->isChecked(), c.logChecked);
    }
}

TEST_F(PreferenceTest, OkWritesTheFourKeysOpensThePairAndAppliesThru)
{
    setting("MidiInDevice") = kValko;
    setting("MidiOutDevice") = kValko;
    setting("MidiThru") = QStringLiteral("on");
    Settings::s_current->values().remove(QStringLiteral("LogSentMidiMessages"));
    MidiDeviceSwitcher::close();
    ASSERT_FALSE(pairOpen());
    {
        PreferenceDialog dialog(nullptr);
        child<QCheckBox>(dialog, "logSentMidiMessage")->setChecked(true);
        pressOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(setting("MidiInDevice").toString(), kValko);
    EXPECT_EQ(setting("MidiOutDevice").toString(), kValko);
    EXPECT_EQ(setting("MidiThru").toString(), QStringLiteral("0"));
    EXPECT_EQ(setting("LogSentMidiMessages").toString(), QStringLiteral("1"));
    EXPECT_TRUE(pairOpen());
    EXPECT_EQ(handler()->inDeviceName(), kValko);
    EXPECT_FALSE(handler()->midiThru());
    EXPECT_TRUE(warnings.isEmpty());

    PreferenceDialog again(nullptr);
    child<QCheckBox>(again, "midiThru")->setChecked(true);
    pressOk(again);
    EXPECT_EQ(setting("MidiThru").toString(), QStringLiteral("1"));
    EXPECT_TRUE(handler()->midiThru());
    handler()->setMidiThru(false);
}

TEST_F(PreferenceTest, CancelSavesAndAppliesNothing)
{
    setting("MidiThru") = QStringLiteral("0");
    MidiDeviceSwitcher::close();
    PreferenceDialog dialog(nullptr);
    child<QCheckBox>(dialog, "midiThru")->setChecked(true);
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(setting("MidiThru").toString(), QStringLiteral("0"));
    EXPECT_FALSE(pairOpen());
    EXPECT_FALSE(handler()->midiThru());
    m_comm->reopenDevice();
}

// OK with nothing to open keeps the devices as they are and says why.
TEST_F(PreferenceTest, OkWithoutDevicesOrWithAFailedOpenIsReported)
{
    {
        m_backend->removeAll();
        PreferenceDialog dialog(nullptr);
        EXPECT_EQ(child<QComboBox>(dialog, "midiInDevice")->count(), 0);
        pressOk(dialog);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().contains(QStringLiteral("No MIDI device")))
            << warnings.first().toStdString();
    }
    {
        MidiDeviceSwitcher::close();
        m_backend->addPort(kValko, keyboard);
        PreferenceDialog dialog(nullptr);
        ASSERT_GT(child<QComboBox>(dialog, "midiInDevice")->count(), 0);
        m_backend->removeAll();  // gone before OK
        pressOk(dialog);
        ASSERT_EQ(warnings.size(), 2);
        EXPECT_TRUE(warnings.last().contains(QStringLiteral("could not be opened")))
            << warnings.last().toStdString();
        EXPECT_FALSE(handler()->hasInDevice());
        EXPECT_FALSE(handler()->hasOutDevice());
    }
}

TEST_F(PreferenceTest, OpenByNameKeepsAnOpenPairAndMatchesNamesExactly)
{
    ASSERT_TRUE(pairOpen());
    EXPECT_TRUE(MidiDeviceSwitcher::openByName(QStringLiteral("nothing"), QStringLiteral("nothing")));
    EXPECT_EQ(handler()->inDeviceName(), kValko);

    MidiDeviceSwitcher::close();
    EXPECT_FALSE(pairOpen());
    const struct {
        QString in;
        QString out;
        bool opens;
    } cases[] = {
        {QStringLiteral("valko usb-midi"), kValko, false},
        {kValko, QStringLiteral("Gone"), false},
        {kValko, kValko, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString() + " / " + c.out.toStdString());
        EXPECT_EQ(MidiDeviceSwitcher::openByName(c.in, c.out), c.opens);
        EXPECT_EQ(pairOpen(), c.opens);
    }
}

TEST_F(PreferenceTest, OpenBySettingUsesTheNamesInMemory)
{
    MidiDeviceSwitcher::close();
    setting("MidiInDevice") = QStringLiteral("Gone");
    setting("MidiOutDevice") = kValko;
    EXPECT_FALSE(MidiDeviceSwitcher::openBySetting());
    EXPECT_FALSE(pairOpen());
    setting("MidiInDevice") = kValko;
    EXPECT_TRUE(MidiDeviceSwitcher::openBySetting());
    EXPECT_TRUE(pairOpen());
}

// A note played on the keyboard comes back out of the output while thru is on, also
// after the pair was opened again; the keyboard's SysEx never does.
TEST_F(PreferenceTest, ThruForwardsReceivedChannelMessagesToTheOutput)
{
    const QByteArray note = QByteArray::fromHex("903c64");
    const QByteArray sysex = QByteArray::fromHex("f07d16037f0003f7");
    const auto play = [this](const QByteArray &message) {
        auto *in = handler()->findChild<kyv::vyro::midi::InDevice *>();
        ASSERT_NE(in, nullptr);
        in->handlePackets({message});  // as the backend's receive thread delivers it
    };
    const auto forwarded = [this] {
        QCoreApplication::processEvents();  // the forwarding is queued to the handler
        return sentChannelMessages();
    };
    clearSent();
    play(note);
    EXPECT_TRUE(forwarded().isEmpty()) << "thru is off";

    handler()->setMidiThru(true);
    MidiDeviceSwitcher::close();
    ASSERT_TRUE(MidiDeviceSwitcher::openByName(kValko, kValko));
    play(note);
    play(sysex);
    QStringList seen;
    for (int i = 0; i < 3000 && seen.isEmpty(); ++i) {
        seen = forwarded();
        keyboard->waitIdle(20);
    }
    keyboard->waitIdle(200);
    seen = forwarded();
    // One note only: none from the time thru was off.
    EXPECT_EQ(seen, QStringList{QStringLiteral("90 3c 64")});
    EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPR), 0);
    handler()->setMidiThru(false);
}

}  // namespace
