/*
 * Tests the preferences page against a simulated MIDI backend offering two ports and a settings
 * file kept in a temporary directory. SetUp installs the backend, makes a communicator and builds
 * the page on freshly read settings; openSettings can be called again after a save to rebuild the
 * page from the file. The tests check that reload only shows stored values, without writing the
 * file or asking for a reconnect, and that user changes reach the file at once. Device changes
 * made in quick succession are merged by the page's single-shot search timer into one reconnect
 * request.
 */
#include "base/settings.h"
#include "comm/keyboardcommunicator.h"
#include "midi/ideviceinfo.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "shell/preferencewidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using kyv::vyro::etc::PhraseConverterParameter;
using kyv::vyro::etc::Settings;
using kyv::vyro::gui::PreferenceWidget;

namespace {

// The keyboard's own endpoint name, the port the simulated keyboard answers on.
const QString kKeyboardPort = kyv::vyro::midi::KEYBOARD_ENDPOINT_NAME;
// A second port with no keyboard behind it (nullptr in SetUp), so the lists always hold two
// entries.
const QString kOtherPort = QStringLiteral("Other Synth");

// The page on its own settings file, with the simulated backend offering the keyboard's
// port and a second one, and a communicator that found the keyboard.
class PreferenceWidgetTest : public ::testing::Test
{
protected:
    // The backend gets its ports before it is installed and before the communicator and page
    // exist; the page then lists them in the order they are added here.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_backend = std::make_shared<kyv::vyro::midi::sim::SimBackend>();
        m_backend->addPort(kKeyboardPort, m_keyboard);
        m_backend->addPort(kOtherPort, nullptr);
        kyv::vyro::midi::MidiBackend::install(m_backend);
        m_comm = std::make_unique<kyv::vyro::comm::KeyboardCommunicator>();
        openSettings();
    }
    // Undoes SetUp in reverse. The page goes first because it holds raw pointers to the settings
    // and the communicator, and the keyboard is given up to 60 s to go idle before the backend is
    // removed beneath it.
    void TearDown() override
    {
        m_page.reset();
        m_settings.reset();
        m_comm.reset();
        m_keyboard->waitIdle(60000);
        kyv::vyro::midi::MidiBackend::install(nullptr);
        m_backend.reset();
    }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    // Yields an empty array when the file cannot be opened, for example before anything was saved,
    // so before/after comparisons still work.
    QByteArray iniBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // (Re)reads the settings file and builds a fresh page on it.
    void openSettings()
    {
        // The old page is destroyed before the settings it points at are replaced.
        m_page.reset();
        m_settings = std::make_unique<Settings>(iniPath());
        m_page = std::make_unique<PreferenceWidget>();
        m_page->setSettings(m_settings.get());
        m_page->setKeyboardCommunicator(m_comm.get());
        // Shortened to 40 ms so tests that wait for a reconnect request finish quickly.
        m_page->m_deviceSearchTimer.setInterval(40);
    }
    template<typename T>
    T *child(const char *name) const
    {
        // A missing widget is recorded as a failure that names it.
        T *w = m_page->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox *inBox() const { return child<QComboBox>("midiInDevice"); }
    QComboBox *outBox() const { return child<QComboBox>("midiOutDevice"); }
    static QStringList items(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    QTemporaryDir m_dir;
    // Made in the member initialiser so it already exists when SetUp adds its port.
    std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> m_keyboard = std::make_shared<kyv::vyro::midi::sim::SimKeyboard>();
    std::shared_ptr<kyv::vyro::midi::sim::SimBackend> m_backend;
    std::unique_ptr<kyv::vyro::comm::KeyboardCommunicator> m_comm;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<PreferenceWidget> m_page;
};

// Saving and then calling openSettings makes the page read these values back from the file rather
// than from memory.
TEST_F(PreferenceWidgetTest, ReloadShowsTheStoredChoicesWithoutWritingOrReconnecting)
{
    m_settings->m_midiAutoSearch = false;
    m_settings->m_midiInDeviceName = kOtherPort;
    m_settings->m_midiOutDeviceName = kKeyboardPort;
    m_settings->m_mainDataDirectory = m_dir.filePath(QStringLiteral("user"));
    m_settings->m_waveDataDirectory = m_dir.filePath(QStringLiteral("wave"));
    // The channel is stored zero-based, so 3 is shown as "4". Start 2 maps to the
    // first-note-measure option and end 1 to the last-event option.
    PhraseConverterParameter &p = m_settings->m_phraseConverterParameter;
    p.channel = 3;
    p.start = 2;
    p.end = 1;
    p.validEvents = {PhraseConverterParameter::Note, PhraseConverterParameter::Hold, PhraseConverterParameter::Knob4};
    m_settings->save();
    openSettings();
    // Taken after reopening, so any write made by the reload itself would change these bytes.
    const QByteArray before = iniBytes();
    QSignalSpy reconnect(m_page.get(), &PreferenceWidget::midiDeviceConnectionRequired);

    m_page->reload();

    EXPECT_EQ(inBox()->currentText(), kOtherPort);
    EXPECT_EQ(outBox()->currentText(), kKeyboardPort);
    EXPECT_FALSE(child<QCheckBox>("midiDeviceAutoSearch")->isChecked());
    EXPECT_TRUE(inBox()->isEnabled());
    EXPECT_EQ(child<QLineEdit>("lineEditPcDirectory")->text(), m_dir.filePath(QStringLiteral("user")));
    EXPECT_EQ(child<QLineEdit>("lineEditPcWaveDirectory")->text(), m_dir.filePath(QStringLiteral("wave")));
    EXPECT_EQ(child<QComboBox>("phraseConvertChannel")->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(child<QRadioButton>("phraseConvertStartFirstNoteMeasure")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("phraseConvertEndLastEvent")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("phraseConvertEventNote")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("phraseConvertEventHold")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("phraseConvertEventKnob4")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("phraseConvertEventBend")->isChecked());

    // No pending timer and no queued signal after processEvents: reload causes no reconnect.
    EXPECT_FALSE(m_page->m_deviceSearchTimer.isActive()) << "no reconnect is on its way";
    QCoreApplication::processEvents();
    EXPECT_EQ(reconnect.count(), 0);
    EXPECT_EQ(iniBytes(), before) << "entering the page writes nothing";
}

// Both lists show the ports in the order the backend was given them, keyboard first.
TEST_F(PreferenceWidgetTest, SimulatedBackendPortsAreListedInHandlerOrder)
{
    m_page->reload();
    EXPECT_EQ(items(inBox()), (QStringList{kKeyboardPort, kOtherPort}));
    EXPECT_EQ(items(outBox()), (QStringList{kKeyboardPort, kOtherPort}));
}

// A stored port the backend does not offer leaves its list with no selection, while the stored
// name is left unchanged.
TEST_F(PreferenceWidgetTest, MissingStoredPortLeavesNoCurrentItemAndKeepsTheName)
{
    m_settings->m_midiInDeviceName = QStringLiteral("Unplugged Port");
    m_settings->m_midiOutDeviceName = kOtherPort;
    m_page->reload();
    EXPECT_EQ(inBox()->currentIndex(), -1);
    EXPECT_EQ(outBox()->currentText(), kOtherPort);

    // Rebuilding the lists (reload button, connection results) stores nothing either.
    QTest::mouseClick(child<QToolButton>("midiDeviceReload"), Qt::LeftButton);
    // Connection results rebuild the lists too; neither may overwrite the stored names.
    m_page->onSuccessMidiDeviceConnection();
    m_page->onFailMidiDeviceConnection();
    EXPECT_EQ(inBox()->currentIndex(), -1);
    EXPECT_EQ(m_settings->m_midiInDeviceName, QStringLiteral("Unplugged Port"));
    EXPECT_EQ(m_settings->m_midiOutDeviceName, kOtherPort);
}

// Stored channels 0 to 15 are shown as 1 to 16. Any value of 16 or more, up to the largest
// quint32, falls back to the first item, "1", and the stored value itself is kept.
TEST_F(PreferenceWidgetTest, StoredChannelOutOfRangeSelectsTheFirst)
{
    const struct {
        quint32 stored;
        QString shown;
    } cases[] = {{0, QStringLiteral("1")}, {15, QStringLiteral("16")}, {16, QStringLiteral("1")},
                 {99, QStringLiteral("1")}, {0xFFFFFFFFu, QStringLiteral("1")}};
    for (const auto &c : cases) {
        m_settings->m_phraseConverterParameter.channel = c.stored;
        m_page->reload();
        EXPECT_EQ(child<QComboBox>("phraseConvertChannel")->currentText(), c.shown) << c.stored;
        EXPECT_EQ(m_settings->m_phraseConverterParameter.channel, c.stored) << "reload stores nothing";
    }
}

// Each change restarts the single-shot timer, so only the last one leads to a request.
TEST_F(PreferenceWidgetTest, ChangesInQuickSuccessionGiveOneReconnect)
{
    m_settings->m_midiAutoSearch = false;
    m_page->reload();
    QSignalSpy reconnect(m_page.get(), &PreferenceWidget::midiDeviceConnectionRequired);
    // A long interval keeps the timer from firing between the three changes below.
    m_page->m_deviceSearchTimer.setInterval(60000);  // nothing fires between the changes

    inBox()->setCurrentIndex(1);
    outBox()->setCurrentIndex(1);
    child<QCheckBox>("midiDeviceAutoSearch")->setChecked(true);
    // Turning auto search on disables both port lists immediately, before any reconnect happens.
    EXPECT_FALSE(inBox()->isEnabled()) << "auto search disables the port lists at once";
    EXPECT_FALSE(outBox()->isEnabled());
    // The settings change at once, even though the request waits for the timer.
    EXPECT_EQ(m_settings->m_midiInDeviceName, kOtherPort);
    EXPECT_EQ(m_settings->m_midiOutDeviceName, kOtherPort);
    EXPECT_TRUE(m_settings->m_midiAutoSearch);
    EXPECT_EQ(reconnect.count(), 0);

    m_page->m_deviceSearchTimer.setInterval(40);
    m_page->m_deviceSearchTimer.start();  // restart, as the next change would
    ASSERT_TRUE(reconnect.wait(60000));
    EXPECT_EQ(reconnect.count(), 1);
    // The timer is single shot, so after firing it is inactive and sends no second request.
    EXPECT_FALSE(m_page->m_deviceSearchTimer.isActive()) << "single shot: no second request";
    // The label switches to "Connecting..." when the request is sent.
    EXPECT_EQ(child<QLabel>("midiDeviceStateLabel")->text(), QStringLiteral("Connecting..."));

    // Written to the file, not only to memory.
    Settings reread(iniPath());
    EXPECT_EQ(reread.m_midiInDeviceName, kOtherPort);
    EXPECT_TRUE(reread.m_midiAutoSearch);
}

// Every phrase control writes the whole parameter set: the start option clicked last does not lose
// the earlier channel, end and event choices.
TEST_F(PreferenceWidgetTest, PhraseSettingsAreStoredTogether)
{
    m_settings->m_phraseConverterParameter = PhraseConverterParameter{};
    m_page->reload();
    child<QComboBox>("phraseConvertChannel")->setCurrentIndex(9);
    QTest::mouseClick(child<QRadioButton>("phraseConvertEndLastEventMeasure"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>("phraseConvertEventModulation"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>("phraseConvertEventKnob2"), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>("phraseConvertStartFirstEventMeasure"), Qt::LeftButton);

    Settings reread(iniPath());
    const PhraseConverterParameter &p = reread.m_phraseConverterParameter;
    // Combo index 9 is stored as channel 9, the same zero-based number that appears shown one
    // higher; the end-measure option is stored as 2 and the start-of-first-event-measure option as
    // 4.
    EXPECT_EQ(p.channel, 9u);
    EXPECT_EQ(p.start, 4u);
    EXPECT_EQ(p.end, 2u);
    // Starting from default parameters, only the two ticked events remain in the set.
    EXPECT_EQ(p.validEvents, (QSet<PhraseConverterParameter::Event>{PhraseConverterParameter::Modulation,
                                                                    PhraseConverterParameter::Knob2}));
}

// Setting a folder field's text writes the folder to the file straight away.
TEST_F(PreferenceWidgetTest, FolderChangesAreStoredUnlessReloading)
{
    m_page->reload();
    const QString folder = m_dir.filePath(QStringLiteral("chosen"));
    child<QLineEdit>("lineEditPcWaveDirectory")->setText(folder);
    EXPECT_EQ(Settings(iniPath()).m_waveDataDirectory, folder);
}

// The two folder fields only show their folders: typing changes nothing, and they are
// drawn on the window's colour, not as fields to type into.
TEST_F(PreferenceWidgetTest, FolderFieldsAreShownReadOnly)
{
    // The page must be shown and laid out before the fields can take focus and be grabbed as
    // images.
    m_page->reload();
    m_page->resize(m_page->sizeHint());
    m_page->show();
    QCoreApplication::processEvents();
    for (const char *name : {"lineEditPcDirectory", "lineEditPcWaveDirectory"}) {
        auto *field = child<QLineEdit>(name);
        EXPECT_TRUE(field->isReadOnly()) << name;
        const QString shown = field->text();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("typed"));
        EXPECT_EQ(field->text(), shown) << name;
        const QImage image = field->grab().toImage();
        // Sampled near the right edge at half height, away from the text at the left, so the pixel
        // shows the field's background.
        const QColor background = image.pixelColor(image.width() - 4, image.height() / 2);
        EXPECT_EQ(background, m_page->palette().color(QPalette::Window)) << name;
        EXPECT_FALSE(field->toolTip().isEmpty()) << name;
    }
}

TEST_F(PreferenceWidgetTest, StatusVersionAndRevisionTexts)
{
    // Before any connection result, the label holds the form's own text.
    EXPECT_NE(child<QLabel>("midiDeviceStateLabel")->text().indexOf(QStringLiteral("Failed to Connect to ZQ-M7")), -1)
        << "the form's text until the first result";
    m_page->onSuccessMidiDeviceConnection();
    EXPECT_EQ(child<QLabel>("midiDeviceStateLabel")->text(), QStringLiteral("Connection OK"));
    m_page->onFailMidiDeviceConnection();
    const QString failed = child<QLabel>("midiDeviceStateLabel")->text();
    // The failure text is markup with white and red colour codes around the model name.
    EXPECT_NE(failed.indexOf(QStringLiteral("Failed to Connect to ZQ-M4<")), -1) << failed.toStdString();
    EXPECT_NE(failed.indexOf(QStringLiteral("#FFFFFF")), -1);
    EXPECT_NE(failed.indexOf(QStringLiteral("#FF0000")), -1);

    EXPECT_EQ(child<QLabel>("version")->text(), QStringLiteral("Version : 1.2.2"));
    // The revision is expected to be exactly seven lowercase hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Revision : [0-9a-f]{7}$"))
                    .match(child<QLabel>("revisionLabel")->text())
                    .hasMatch())
        << child<QLabel>("revisionLabel")->text().toStdString();
}

}  // namespace
