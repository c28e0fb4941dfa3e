/*
 * Shows the stored preferences on the page's form and writes each user change back to the settings
 * at once. reload() fills the controls with m_reloading set, and reloadMidiDeviceList() rebuilds
 * the port boxes with m_listReady cleared, so the setter slots treat those signals as no change.
 * Each MIDI change restarts a single-shot 800 ms timer; only when it fires is the state line set
 * to "Connecting..." and midiDeviceConnectionRequired emitted. The connection outcomes reported
 * back go to setStateLine(), which keeps the line in m_stateLine while the form does not exist
 * yet, and makeContents() shows it later.
 */
#include "shell/preferencewidget.h"

#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "comm/keyboardcommunicator.h"
#include "midi/devicehandler.h"
#include "ui/applicationinfo.h"
#include "ui/directorydialogtoolbutton.h"
#include "ui/pathlineedit.h"
#include "ui_preferencewidget.h"

#include <QCheckBox>
#include <QDir>
#include <QPalette>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace kyv::vyro::gui {

namespace {
// Dynamic property names that hold each phrase-convert button's index. The kMax values cap the
// index read back: start 0..4, end 0..2, event 0..9, one value for each of the five, three and ten
// buttons listed in makeContents().
const char *const kStart = "START";
const char *const kEnd = "END";
const char *const kEvent = "EV";
constexpr int kMaxStart = 4;
constexpr int kMaxEnd = 2;
constexpr int kMaxEvent = 9;

// A missing property reads as 0 through toInt(), and a larger value is clamped: property 7 with
// cap 4 gives 4.
int cappedValue(const QAbstractButton *button, const char *property, int cap)
{
    return qMin(button->property(property).toInt(), cap);
}

// The first line of the build's revision resource, trimmed.
QString buildRevision()
{
    // The revision is empty when the resource cannot be opened. Any lines after the first are
    // ignored.
    QFile file(QStringLiteral(":/revision.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

// The model named in the failure line, looked up once.
const QString &failureModelName()
{
    // The static local is computed on the first call only. With no known models the name is empty;
    // otherwise it is the first listed model's unified name.
    static const QString name = [] {
        const QList<const data::KeyboardInfo *> models = data::KeyboardInfo::keyboardInfoList();
        return models.isEmpty() ? QString() : models.first()->unifiedModelName().trimmed();
    }();
    return name;
}
}  // namespace

// Starts with the shared settings object; setSettings() can replace it.
PreferenceWidget::PreferenceWidget(QWidget *parent)
    : ContentsOnShowPage(parent), m_settings(etc::Settings::get())
{
    // Each MIDI change restarts this single-shot timer, so a run of changes within 800 ms ends in
    // one search.
    m_deviceSearchTimer.setSingleShot(true);
    m_deviceSearchTimer.setInterval(800);
    connect(&m_deviceSearchTimer, &QTimer::timeout, this, &PreferenceWidget::startMidiDeviceSearch);
    makeContentsUnlessOnShow();
}

void PreferenceWidget::makeContents()
{
    m_ui = std::make_unique<Ui::PreferenceWidget>();
    m_ui->setupUi(this);
    // Option texts are shown whole: the page asks for the room rather than cutting them.
    const QList<QAbstractButton *> options = findChildren<QAbstractButton *>();
    for (QAbstractButton *option : options) {
        if (qobject_cast<QRadioButton *>(option) || qobject_cast<QCheckBox *>(option)) {
            QSizePolicy policy = option->sizePolicy();
            policy.setHorizontalPolicy(QSizePolicy::Minimum);
            option->setSizePolicy(policy);
        }
    }

    // Each folder row pairs its browse button with its path field: a chosen folder is
    // shown in the field, and the chooser always opens in the folder the field shows.
    // The fields report every text, typed or set.
    const auto pairRow = [this](PathLineEdit *field, DirectoryDialogToolButton *browse,
                                void (PreferenceWidget::*store)(const QString &)) {
        // The field only shows the folder (Browse... chooses it): it looks it, drawn on
        // the window's colour without a frame of its own to type into, and says so.
        QPalette look = field->palette();
        look.setColor(QPalette::Base, look.color(QPalette::Window));
        field->setPalette(look);
        // ClickFocus keeps Tab navigation from stopping on the shown-only field.
        field->setFocusPolicy(Qt::ClickFocus);
        field->setToolTip(tr("Choose the folder with %1").arg(browse->text()));
        // A chosen folder goes into the field. The field's textChangedOriginal then both stores
        // the folder, through the given setter, and becomes the browser's starting folder.
        connect(browse, &DirectoryDialogToolButton::gotDirectoryPath, field, &PathLineEdit::setPathText);
        connect(field, &PathLineEdit::textChangedOriginal, this, store);
        connect(field, &PathLineEdit::textChangedOriginal, browse, &DirectoryDialogToolButton::setDefaultPath);
    };
    pairRow(m_ui->lineEditPcDirectory, m_ui->toolButtonBrowsePcDirectory, &PreferenceWidget::setMainDataDirectory);
    pairRow(m_ui->lineEditPcWaveDirectory, m_ui->toolButtonBrowsePcWaveDirectory,
            &PreferenceWidget::setWaveDataDirectory);

    connect(m_ui->aboutQtButton, &QPushButton::clicked, this, [this] { QMessageBox::aboutQt(this); });
    connect(m_ui->midiDeviceAutoSearch, &QCheckBox::toggled, this, &PreferenceWidget::setMidiDeviceAutoSearch);
    // Only a chosen item is a port name: the int signal with the item's text, not the
    // text signal, which an editable box would also send for every keystroke.
    connect(m_ui->midiInDevice, &QComboBox::currentIndexChanged, this,
            [this](int index) { setMidiInDeviceName(m_ui->midiInDevice->itemText(index)); });
    connect(m_ui->midiOutDevice, &QComboBox::currentIndexChanged, this,
            [this](int index) { setMidiOutDeviceName(m_ui->midiOutDevice->itemText(index)); });

    // A button's position in these lists becomes its index property, and so the number saved in
    // the phrase converter parameter. For example, the fourth start button stores 3. Reordering
    // the lists changes what saved values mean.
    m_startButtons = {m_ui->phraseConvertStartNormal, m_ui->phraseConvertStartFirstNote,
                      m_ui->phraseConvertStartFirstNoteMeasure, m_ui->phraseConvertStartFirstEvent,
                      m_ui->phraseConvertStartFirstEventMeasure};
    m_endButtons = {m_ui->phraseConvertEndNormal, m_ui->phraseConvertEndLastEvent,
                    m_ui->phraseConvertEndLastEventMeasure};
    m_eventBoxes = {m_ui->phraseConvertEventNote,       m_ui->phraseConvertEventBend,
                    m_ui->phraseConvertEventHold,       m_ui->phraseConvertEventSoft,
                    m_ui->phraseConvertEventSostenuto,  m_ui->phraseConvertEventModulation,
                    m_ui->phraseConvertEventKnob1,      m_ui->phraseConvertEventKnob2,
                    m_ui->phraseConvertEventKnob3,      m_ui->phraseConvertEventKnob4};
    for (int i = 0; i < m_startButtons.size(); ++i)
        m_startButtons[i]->setProperty(kStart, i);
    for (int i = 0; i < m_endButtons.size(); ++i)
        m_endButtons[i]->setProperty(kEnd, i);
    for (int i = 0; i < m_eventBoxes.size(); ++i)
        m_eventBoxes[i]->setProperty(kEvent, i);

    // A channel change or any button click rewrites the whole phrase converter parameter from the
    // controls.
    connect(m_ui->phraseConvertChannel, &QComboBox::currentIndexChanged, this,
            &PreferenceWidget::setPhraseConvertSetting);
    // The clicked signal is not sent by setChecked(), so reload() selecting buttons starts no
    // write.
    for (QAbstractButton *button : m_startButtons + m_endButtons + m_eventBoxes)
        connect(button, &QAbstractButton::clicked, this, &PreferenceWidget::setPhraseConvertSetting);

    m_ui->version->setText(QStringLiteral("Version : ") + APPLICATION_VERSION);
    m_ui->revisionLabel->setText(QStringLiteral("Revision : ") + buildRevision());
    m_ui->noticeLabel->setText(tr("Changes are saved at once."));
    // A connection outcome told before the first show.
    if (!m_stateLine.isNull())
        m_ui->midiDeviceStateLabel->setText(m_stateLine);
}

// Defined here, where ui_preferencewidget.h is included, so the unique_ptr deletes a complete Ui
// type.
PreferenceWidget::~PreferenceWidget()
{
}

void PreferenceWidget::setKeyboardCommunicator(comm::KeyboardCommunicator *communicator)
{
    // Not owned. While it is null, deviceHandler() returns null and the port boxes stay empty.
    m_communicator = communicator;
}

void PreferenceWidget::setSettings(etc::Settings *settings)
{
    // Passing null goes back to the shared settings.
    m_settings = settings ? settings : etc::Settings::get();
}

midi::DeviceHandler *PreferenceWidget::deviceHandler() const
{
    return m_communicator ? m_communicator->deviceHandler() : nullptr;
}

void PreferenceWidget::reload()
{
    // Entering the page runs this; a window not shown yet makes the form for it.
    ensureContents();
    // The rollback restores the previous value on return, so a nested reload leaves the flag set
    // for its caller.
    QScopedValueRollback<bool> reloading(m_reloading, true);
    const etc::Settings &s = *m_settings;

    reloadMidiDeviceList();
    // absolutePath() can turn a stored relative folder into a different text.
    // setMainDataDirectory() then returns because m_reloading is set, so the stored value stays as
    // it was.
    m_ui->lineEditPcDirectory->setText(QDir(s.m_mainDataDirectory).absolutePath());
    m_ui->lineEditPcWaveDirectory->setText(QDir(s.m_waveDataDirectory).absolutePath());
    // A change of the check state still reaches setMidiDeviceAutoSearch(), which updates the port
    // boxes; guarded() stops the save and the search.
    m_ui->midiDeviceAutoSearch->setChecked(s.m_midiAutoSearch);
    selectStoredPorts();

    const etc::PhraseConverterParameter &p = s.m_phraseConverterParameter;
    const qint64 channel = p.channel;
    // A negative stored channel, or one beyond the box's items, selects the first item.
    m_ui->phraseConvertChannel->setCurrentIndex(
        channel >= 0 && channel < m_ui->phraseConvertChannel->count() ? int(channel) : 0);
    // The first button whose index equals the stored start is checked. When none matches, the
    // check marks stay as they are.
    for (QAbstractButton *button : std::as_const(m_startButtons)) {
        if (cappedValue(button, kStart, kMaxStart) == qint64(p.start)) {
            button->setChecked(true);
            break;
        }
    }
    for (QAbstractButton *button : std::as_const(m_endButtons)) {
        if (cappedValue(button, kEnd, kMaxEnd) == qint64(p.end)) {
            button->setChecked(true);
            break;
        }
    }
    // Boxes are only checked here. A box that is already checked stays checked even when its event
    // is not in validEvents.
    for (QAbstractButton *box : std::as_const(m_eventBoxes)) {
        const auto event = static_cast<etc::PhraseConverterParameter::Event>(cappedValue(box, kEvent, kMaxEvent));
        if (p.validEvents.contains(event))
            box->setChecked(true);
    }
}

void PreferenceWidget::selectStoredPorts()
{
    // findText() gives -1 for a name that is not listed, and index -1 leaves the box with no
    // current item.
    m_ui->midiInDevice->setCurrentIndex(m_ui->midiInDevice->findText(m_settings->m_midiInDeviceName, Qt::MatchExactly));
    m_ui->midiOutDevice->setCurrentIndex(
        m_ui->midiOutDevice->findText(m_settings->m_midiOutDeviceName, Qt::MatchExactly));
}

void PreferenceWidget::reloadMidiDeviceList()
{
    // Clearing and refilling the boxes emits currentIndexChanged for temporary selections. With
    // m_listReady false, guarded() drops them. selectStoredPorts() also runs inside this scope, so
    // restoring the stored choice saves nothing and starts no search.
    QScopedValueRollback<bool> listReady(m_listReady, false);
    m_ui->midiInDevice->clear();
    m_ui->midiOutDevice->clear();
    if (midi::DeviceHandler *handler = deviceHandler()) {
        handler->reloadDeviceInfoList();
        for (const midi::InDeviceInfo &source : handler->inDeviceInfoList())
            m_ui->midiInDevice->addItem(source.toString());
        for (const midi::OutDeviceInfo &destination : handler->outDeviceInfoList())
            m_ui->midiOutDevice->addItem(destination.toString());
    }
    // A stored port that is gone leaves its box without a current item.
    selectStoredPorts();
}

void PreferenceWidget::setMidiDeviceAutoSearch(bool on)
{
    // This runs even when guarded, so reload() also enables or disables the port boxes.
    m_ui->midiInDevice->setEnabled(!on);
    m_ui->midiOutDevice->setEnabled(!on);
    if (guarded())
        return;
    // Only a real change is saved, but the search is scheduled either way.
    if (on != m_settings->m_midiAutoSearch) {
        m_settings->m_midiAutoSearch = on;
        m_settings->save();
    }
    m_deviceSearchTimer.start();
}

void PreferenceWidget::setMidiInDeviceName(const QString &name)
{
    if (guarded())
        return;
    // An empty name, such as the text for index -1 after a clear, is never stored.
    if (!name.isEmpty() && name != m_settings->m_midiInDeviceName) {
        m_settings->m_midiInDeviceName = name;
        m_settings->save();
    }
    m_deviceSearchTimer.start();
}

void PreferenceWidget::setMidiOutDeviceName(const QString &name)
{
    if (guarded())
        return;
    if (!name.isEmpty() && name != m_settings->m_midiOutDeviceName) {
        m_settings->m_midiOutDeviceName = name;
        m_settings->save();
    }
    m_deviceSearchTimer.start();
}

// The reload button rebuilds the port lists and schedules a search even if nothing changed.
void PreferenceWidget::on_midiDeviceReload_clicked()
{
    reloadMidiDeviceList();
    m_deviceSearchTimer.start();
}

void PreferenceWidget::startMidiDeviceSearch()
{
    setStateLine(tr("Connecting..."));
    emit midiDeviceConnectionRequired();
}

// A page not shown yet keeps the line for its first show; its port lists are filled by
// reload(), which entering the page runs.
void PreferenceWidget::onSuccessMidiDeviceConnection()
{
    // Without a form the page has not been shown; its lists are filled later by reload().
    if (m_ui)
        reloadMidiDeviceList();  // selects the stored ports too
    setStateLine(tr("Connection OK"));
}

void PreferenceWidget::onFailMidiDeviceConnection()
{
    if (m_ui)
        reloadMidiDeviceList();
    // A set unavailable reason replaces the model-named failure text. toHtmlEscaped() keeps
    // characters such as < and & from being read as markup by the rich-text label.
    const QString line =
        m_unavailableReason.isEmpty() ? tr("Failed to Connect to %1").arg(failureModelName()) : m_unavailableReason;
    setStateLine(
        QStringLiteral("<span style=\"color:#FFFFFF; background-color:#FF0000;\">%1</span>").arg(line.toHtmlEscaped()));
}

void PreferenceWidget::setStateLine(const QString &line)
{
    // Kept even when the form exists, so stateText() and a later makeContents() can use it.
    m_stateLine = line;
    if (m_ui)
        m_ui->midiDeviceStateLabel->setText(line);
}

void PreferenceWidget::setUnavailableReason(const QString &reason)
{
    m_unavailableReason = reason;
}

QString PreferenceWidget::stateText() const
{
    // Before the form exists, a line already set is returned without building the form. With no
    // line yet, the form is built and its label is read.
    if (!m_ui && !m_stateLine.isNull())
        return m_stateLine;
    ensureContents();
    return m_ui->midiDeviceStateLabel->text();
}

void PreferenceWidget::setMainDataDirectory(const QString &dir)
{
    // The m_reloading check stops reload()'s setText from writing back. An unchanged folder is not
    // saved again.
    if (m_reloading || dir == m_settings->m_mainDataDirectory)
        return;
    m_settings->m_mainDataDirectory = dir;
    m_settings->save();
}

void PreferenceWidget::setWaveDataDirectory(const QString &dir)
{
    if (m_reloading || dir == m_settings->m_waveDataDirectory)
        return;
    m_settings->m_waveDataDirectory = dir;
    m_settings->save();
}

void PreferenceWidget::setPhraseConvertSetting()
{
    if (m_reloading)
        return;
    etc::PhraseConverterParameter &p = m_settings->m_phraseConverterParameter;

    // No current item (index -1) is stored as channel 0.
    p.channel = quint32(qMax(0, m_ui->phraseConvertChannel->currentIndex()));
    m_settings->save();

    // The start stays 0 when no start button is checked; the end below works the same way.
    p.start = 0;
    for (const QAbstractButton *button : std::as_const(m_startButtons)) {
        if (button->isChecked()) {
            p.start = quint32(cappedValue(button, kStart, kMaxStart));
            break;
        }
    }
    m_settings->save();

    p.end = 0;
    for (const QAbstractButton *button : std::as_const(m_endButtons)) {
        if (button->isChecked()) {
            p.end = quint32(cappedValue(button, kEnd, kMaxEnd));
            break;
        }
    }
    m_settings->save();

    // The event set is rebuilt from the checked boxes only.
    p.validEvents.clear();
    for (const QAbstractButton *box : std::as_const(m_eventBoxes)) {
        if (box->isChecked())
            p.validEvents.insert(static_cast<etc::PhraseConverterParameter::Event>(cappedValue(box, kEvent, kMaxEvent)));
    }
    m_settings->save();
}

}  // namespace kyv::vyro::gui

#include "moc_preferencewidget.cpp"
