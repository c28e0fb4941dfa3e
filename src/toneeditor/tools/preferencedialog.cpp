/*
 * Runs the MIDI preferences dialog. On construction it fills the input and output combo boxes from
 * the device handler's freshly reloaded lists and selects the entries named in the settings. On OK
 * it writes the choices back and saves them, then opens the selected device pair by list position
 * and sets MIDI thru. Failures are reported through a warning box run by ModalDialogRunner, whose
 * runner setWarningBox() can replace. Thru and logging are stored as "1" or "0".
 */
#include "toneeditor/tools/preferencedialog.h"

#include "ui_preferencedialog.h"

#include "comm/keyboardcommunicatorted.h"
#include "midi/devicehandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/settings.h"
#include "ui/modaldialogrunner.h"

#include <QMessageBox>

namespace kyv::ted::gui {

using kyv::ted::data::Settings;

namespace {

const QString kInKey = QStringLiteral("MidiInDevice");
const QString kOutKey = QStringLiteral("MidiOutDevice");
const QString kThruKey = QStringLiteral("MidiThru");
const QString kLogKey = QStringLiteral("LogSentMidiMessages");

// What went wrong on OK, a class of its own so that the modal-dialog seam answers it alone.
class PreferenceWarningBox final : public QMessageBox
{
public:
    PreferenceWarningBox(QWidget *parent, const QString &title, const QString &text)
        : QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent)
    { }
};

vyro::midi::DeviceHandler *preferenceDeviceHandler()
{
    comm::KeyboardCommunicatorTed *comm = data::PsDataContainer::keyComm();
    return comm ? comm->deviceHandler() : nullptr;
}

QString preferenceSetting(const QString &key)
{
    // An empty string when there are no current settings, so the combo boxes fall back to item 0
    // and both checks are cleared.
    return Settings::s_current ? (*Settings::s_current)[key].toString() : QString();
}

}  // namespace

PreferenceDialog::PreferenceDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::PreferenceDialog>())
{
    m_ui->setupUi(this);
    // After the form's own accept(): the dialog closes first, then the choice is applied.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &PreferenceDialog::onAccept);
    // Cleared first so the boxes hold only the handler's devices; with no handler they stay empty.
    m_ui->midiInDevice->clear();
    m_ui->midiOutDevice->clear();
    if (vyro::midi::DeviceHandler *h = preferenceDeviceHandler()) {
        h->reloadDeviceInfoList();
        for (const auto &info : h->inDeviceInfoList())
            m_ui->midiInDevice->addItem(info.toString());
        for (const auto &info : h->outDeviceInfoList())
            m_ui->midiOutDevice->addItem(info.toString());
    }
    loadFromSettings();
}

PreferenceDialog::~PreferenceDialog() = default;

void PreferenceDialog::setWarningBox(WarningBox box)
{
    using kyv::vyro::gui::ModalDialogRunner;
    if (!box) {
        ModalDialogRunner::setRunnerFor<PreferenceWarningBox>({});
        return;
    }
    ModalDialogRunner::setRunnerFor<PreferenceWarningBox>(
        [box = std::move(box)](PreferenceWarningBox &shown) {
            // The replacement gets the box's parent and text, the box itself is never shown, and
            // the answer is as if Ok was pressed.
            box(shown.parentWidget(), shown.text());
            return int(QMessageBox::Ok);
        });
}

void PreferenceDialog::loadFromSettings()
{
    if (Settings::s_current)
        Settings::s_current->load();
    // Exact, case-sensitive names; the first of equal names; item 0 when none matches.
    const auto select = [](QComboBox *box, const QString &name) {
        const int found = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // E.g. a saved name absent from the list selects item 0; an empty combo box gets -1.
        box->setCurrentIndex(found >= 0 ? found : (box->count() > 0 ? 0 : -1));
    };
    select(m_ui->midiInDevice, preferenceSetting(kInKey));
    select(m_ui->midiOutDevice, preferenceSetting(kOutKey));
    m_ui->midiThru->setChecked(preferenceSetting(kThruKey) == QLatin1String("1"));
    m_ui->logSentMidiMessage->setChecked(preferenceSetting(kLogKey) == QLatin1String("1"));
}

void PreferenceDialog::saveToSettings()
{
    if (!Settings::s_current)
        return;
    Settings &settings = *Settings::s_current;
    settings[kInKey] = m_ui->midiInDevice->currentText();
    settings[kOutKey] = m_ui->midiOutDevice->currentText();
    settings[kThruKey] = m_ui->midiThru->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    settings[kLogKey] = m_ui->logSentMidiMessage->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    settings.save();
}

void PreferenceDialog::onAccept()
{
    // Saved before the open, so the chosen names are kept even when opening fails.
    saveToSettings();
    vyro::midi::DeviceHandler *h = preferenceDeviceHandler();
    if (!h)
        return;
    // Combo box positions match the handler's list positions because both were filled from those
    // lists in the constructor.
    const int in = m_ui->midiInDevice->currentIndex();
    const int out = m_ui->midiOutDevice->currentIndex();
    // An empty combo box gives -1, and the size checks reject a position past a list's end; either
    // way no open is tried.
    const bool listed =
        in >= 0 && out >= 0 && in < h->inDeviceInfoList().size() && out < h->outDeviceInfoList().size();
    if (!listed) {
        warn(QStringLiteral("No MIDI device is there; the connection was not changed."));
    } else if (!h->open(h->inDeviceInfoList().at(in), h->outDeviceInfoList().at(out))) {
        warn(QStringLiteral("The MIDI devices could not be opened:\nIN: %1\nOUT: %2")
                 .arg(m_ui->midiInDevice->currentText(), m_ui->midiOutDevice->currentText()));
    }
    // Stored in the handler either way; a later open applies it again.
    h->setMidiThru(m_ui->midiThru->isChecked());
}

void PreferenceDialog::warn(const QString &text)
{
    // Titled after this dialog and parented to its parent; ModalDialogRunner runs it, or the
    // replacement set through setWarningBox().
    PreferenceWarningBox box(parentWidget(), windowTitle(), text);
    kyv::vyro::gui::ModalDialogRunner::run(box);
}

}  // namespace kyv::ted::gui

#include "moc_preferencedialog.cpp"
