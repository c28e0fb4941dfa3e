/*
 * Shows error messages and confirmation questions through a singleton created by initialize().
 * Error requests from any thread are emitted as signals queued to show(), which builds the text
 * from the type table and hands a MessageBoxRequest to present(); present() runs the installed
 * presenter or a real QMessageBox. Questions run modally in the GUI thread, except
 * confirmReplace(), where a worker blocks on a mutex and wait condition until the GUI thread's
 * queued box stores its answer through setConfirmReplaceResult(). The communication-unavailable
 * reason and the presenter are file-level state read by every box.
 */
#include "ui/messagedialog.h"

#include "base/errorconverter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QDeadlineTimer>
#include <QMetaType>
#include <QPushButton>
#include <QSpacerItem>
#include <QThread>

#include <atomic>

namespace kyv::vyro::gui {

namespace {
// GUI thread only, as every message.
QString &communicationUnavailableReason()
{
    static QString reason;
    return reason;
}
}  // namespace

namespace {

const QString s_titlePrefix = QStringLiteral("VALKO Brenvo ");
const QString s_errorTitle = s_titlePrefix + QStringLiteral("Error");
const QString s_confirmTitle = s_titlePrefix + QStringLiteral("Confirmation");

// Owns the singleton. instance() and request() read it, and confirmReplace() copies it so a
// waiting worker keeps the object alive even if initialize() replaces it.
QSharedPointer<MessageDialog> s_entity;
// Empty by default, which makes present() build and run a real box.
MessageDialog::Presenter s_presenter;
// Pause between two waitRequired() ticks of a waiting confirmReplace().
constexpr qint64 s_replaceWaitMs = 10;

// withDetail says whether errorText() appends the caller's detail lines below the text.
struct TypeText {
    const char *text;
    bool withDetail;
};

const char *const kMidiSyncModeText = "MIDI Sync Mode Error\n"
                                      "\n"
                                      "Please change\n"
                                      "\"SETTING -> MIDI -> Sync Mode\"\n"
                                      "to\n"
                                      "\"Off\" or \"Slave\".\n"
                                      "Then, please restart ZQ.";

// Indexed by message type.
const TypeText kTypeTexts[] = {
    {"", false},
    {"Communication Error", false},
    {"File Read Error", true},
    {"File Write Error", true},
    {"File Format Error", true},
    {"Already Running", false},
    {"Memory Full", false},
    {"Model Name Mismatch", true},
    {"File Too Large", true},
    {"Keyboard Data is Different", false},
    {"Phrase Convert Error", true},
    {kMidiSyncModeText, false},
};
// errorText() rejects any type at or past this count, so a type with no table entry shows no box.
constexpr int kTypeCount = int(sizeof(kTypeTexts) / sizeof(kTypeTexts[0]));

QMessageBox::StandardButton runRealBox(const MessageBoxRequest &request)
{
    std::unique_ptr<QMessageBox> box = MessageDialog::createBox(request);
    QMetaObject::Connection closer;
    // Only confirmCancel() sets these; the old-style connection rejects the box when the signal
    // comes, so exec() returns.
    if (request.closeSender && request.closeSignal)
        closer = QObject::connect(request.closeSender, request.closeSignal, box.get(), SLOT(reject()));
    box->exec();
    // Disconnected once exec() returns, so the signal no longer reaches the box.
    if (closer)
        QObject::disconnect(closer);
    // A box with no clicked standard button gives NoButton.
    return box->standardButton(box->clickedButton());
}

// Remembers that a signal came.
class SignalWatch : public QObject
{
    Q_OBJECT
public:
    bool fired = false;
public slots:
    void fire() { fired = true; }
};

}  // namespace

MessageDialog::MessageDialog() = default;
MessageDialog::~MessageDialog() = default;

void MessageDialog::initialize()
{
    // Registered so that QVariant and StandardButton values can travel through the queued
    // connections made below.
    qRegisterMetaType<QVariant>("QVariant");
    qRegisterMetaType<QMessageBox::StandardButton>("QMessageBox::StandardButton");

    static std::once_flag releaseAtExit;
    // call_once registers the release only once, even when initialize() runs again; it drops the
    // singleton as the application object is destroyed.
    std::call_once(releaseAtExit, [] { qAddPostRoutine([] { s_entity.reset(); }); });

    s_entity.reset(new MessageDialog);
    MessageDialog *d = s_entity.data();
    // Queued even when requested from the GUI thread, so a request never opens a box inside its
    // caller.
    connect(d, qOverload<int>(&MessageDialog::requested), d, qOverload<int>(&MessageDialog::show),
            Qt::QueuedConnection);
    connect(d, qOverload<int, QVariant>(&MessageDialog::requested), d,
            qOverload<int, QVariant>(&MessageDialog::show), Qt::QueuedConnection);
    // Emitted by a waiting worker, so this one is queued to the GUI thread; asked in the
    // GUI thread, confirmReplace() shows the box itself.
    connect(d, &MessageDialog::requestedConfirmReplace, d, &MessageDialog::confirmReplaceEntity,
            Qt::QueuedConnection);
    // Direct, because the signal is emitted from confirmReplaceEntity() in the GUI thread, so the
    // answer is stored before that slot returns.
    connect(d, &MessageDialog::confirmReplaceFinished, d, &MessageDialog::setConfirmReplaceResult,
            Qt::DirectConnection);
}

MessageDialog *MessageDialog::instance()
{
    return s_entity.data();
}

void MessageDialog::request(int type, const QVariant &detail)
{
    MessageDialog *d = s_entity.data();
    if (!d) {
        qWarning("MessageDialog: request of type %d before initialize()", type);
        return;
    }
    // A null detail uses the one-argument signal; both signals end in showErrorStatic().
    if (detail.isNull())
        emit d->requested(type);
    else
        emit d->requested(type, detail);
}

void MessageDialog::request(file::FileError::E error, const QVariant &detail)
{
    // ErrorConverter maps the file error to a message type, which is then queued like any other
    // type.
    request(int(etc::ErrorConverter::AbstractFileErrorToMessageDialogType(error)), detail);
}

int MessageDialog::commandErrorType(comm::CommandErrorCode::T code, bool *withDetail)
{
    using C = comm::CommandErrorCode;
    bool detail = false;
    int type = Type::None;
    switch (code) {
    case C::Communication:
    case C::RetryOver:
        type = Type::Communication;
        break;
    case C::MemoryFull:
        type = Type::MemoryFull;
        break;
    case C::Format:
        type = Type::FileFormat;
        detail = true;
        break;
    case C::SourceUnreadable:
        type = Type::FileRead;
        detail = true;
        break;
    // TargetUnwritable shows the file write box without the caller's detail, so only its first
    // line appears.
    case C::TargetUnwritable:
        type = Type::FileWrite;
        break;
    case C::DataChanged:
        type = Type::KeyboardDataDifferent;
        break;
    case C::SyncMaster:
        type = Type::MidiSyncMode;
        break;
    // Any other code maps to None, which the code overload of request() drops without a box.
    default:
        break;
    }
    if (withDetail)
        *withDetail = detail;
    return type;
}

void MessageDialog::request(comm::CommandErrorCode::T code, const QVariant &detail)
{
    bool withDetail = false;
    const int type = commandErrorType(code, &withDetail);
    if (type == Type::None)
        return;
    // The detail is dropped when the type does not take one, so errorText() adds no lines for it.
    request(type, withDetail ? detail : QVariant());
}

QString MessageDialog::oneLine(const QString &name)
{
    QString line = name;
    for (QChar &c : line) {
        const char16_t u = c.unicode();
        // Covers LF, CR, VT, FF, NEL and the Unicode line and paragraph separators. Each is
        // replaced one for one, so "a\r\nb" becomes "a  b" with two spaces and the length never
        // changes.
        if (u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return line;
}

QString MessageDialog::errorText(int type, const QVariant &detail)
{
    // None and out-of-range types give an empty text, which showErrorStatic() takes as nothing to
    // show.
    if (type <= Type::None || type >= kTypeCount)
        return QString();
    const TypeText &entry = kTypeTexts[type];
    QString text = QString::fromLatin1(entry.text);
    if (entry.withDetail) {
        // A list is several lines: the name, then what more there is to say about it.
        const QStringList lines = detail.metaType() == QMetaType::fromType<QStringList>()
            ? detail.toStringList()
            : QStringList{detail.canConvert<QString>() ? detail.toString() : QString()};
        // For example, File Read Error with detail QStringList{"a.mid", "", "x\ny"} gives "File
        // Read Error\na.mid\nx y", and the empty entry adds nothing. A non-list detail that cannot
        // become a string counts as one empty line.
        for (const QString &line : lines) {
            const QString extra = oneLine(line);
            if (!extra.isEmpty())
                text += QLatin1Char('\n') + extra;
        }
    }
    return text;
}

void MessageDialog::showErrorStatic(Type::E type, const QVariant &detail)
{
    showErrorStatic(int(type), detail);
}

void MessageDialog::showErrorStatic(int type, const QVariant &detail)
{
    // Communication errors take their own path, which adds the unavailable reason and keeps boxes
    // from stacking.
    if (type == Type::Communication) {
        showCommunicationErrorStatic(detail.canConvert<QString>() ? detail.toString() : QString());
        return;
    }
    const QString text = errorText(type, detail);
    // An empty text means None or an unknown type, so no box is shown.
    if (text.isEmpty())
        return;
    MessageBoxRequest box;
    box.icon = QMessageBox::Warning;
    box.title = s_errorTitle;
    box.text = text;
    box.buttons = {QMessageBox::Ok};
    present(box);
}

void MessageDialog::showCommunicationErrorStatic(const QString &detail)
{
    // Held while the box is open. The box runs its own event loop in this same thread,
    // so a queued second request arrives while it is held and must not wait for it.
    static std::atomic_flag open = ATOMIC_FLAG_INIT;
    if (open.test_and_set())
        return;
    MessageBoxRequest box;
    box.icon = QMessageBox::Warning;
    box.title = s_errorTitle;
    box.text = QStringLiteral("Communication Error");
    if (!communicationUnavailableReason().isEmpty())
        box.text += QLatin1Char('\n') + communicationUnavailableReason();
    // The detail is trimmed and flattened to one line: " request X\n" becomes "Not answered:
    // request X".
    if (!detail.trimmed().isEmpty())
        box.text += QStringLiteral("\nNot answered: ") + oneLine(detail.trimmed());
    box.buttons = {QMessageBox::Ok};
    present(box);
    // Cleared only after present() returns, once the user has closed the box.
    open.clear();
}

void MessageDialog::showWarning(const QString &text)
{
    MessageBoxRequest box;
    box.icon = QMessageBox::Warning;
    box.title = s_errorTitle;
    box.text = text;
    box.buttons = {QMessageBox::Ok};
    present(box);
}

void MessageDialog::setCommunicationUnavailableReason(const QString &reason)
{
    // Stored already flattened, so every communication box can append it as one line.
    communicationUnavailableReason() = oneLine(reason);
}

void MessageDialog::show(int type)
{
    showErrorStatic(type, QVariant());
}

void MessageDialog::show(int type, QVariant detail)
{
    showErrorStatic(type, detail);
}

QMessageBox::StandardButton MessageDialog::present(const MessageBoxRequest &request)
{
    // Copied, so that a presenter may replace itself while its box is open.
    const Presenter presenter = s_presenter;
    return presenter ? presenter(request) : runRealBox(request);
}

QMessageBox::StandardButton MessageDialog::askQuestion(const QString &text,
                                                       QList<QMessageBox::StandardButton> buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    MessageBoxRequest box;
    box.icon = QMessageBox::Question;
    box.title = s_confirmTitle;
    box.text = text;
    box.buttons = std::move(buttons);
    box.defaultButton = defaultButton;
    return present(box);
}

bool MessageDialog::confirm(const QString &text)
{
    // No is the default, and closing the box gives NoButton, so neither Enter nor closing
    // confirms.
    return askQuestion(text, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No) == QMessageBox::Yes;
}

QMessageBox::StandardButton MessageDialog::confirmModifiedDataSave(const QString &text)
{
    QMessageBox::StandardButton answer =
        askQuestion(text, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel);
    // Closing the box any other way leaves the data as it is, like Cancel.
    return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

QMessageBox::StandardButton MessageDialog::confirmModifiedZwtSave()
{
    return confirmModifiedDataSave(QStringLiteral("User Wave Tone Data has Changed.\nSave Changes?"));
}

QMessageBox::StandardButton MessageDialog::confirmModifiedPackageSave()
{
    return confirmModifiedDataSave(QStringLiteral("Package Data has Changed.\nSave Changes?"));
}

bool MessageDialog::confirmCancel(QObject *sender, const char *signal)
{
    MessageBoxRequest box;
    box.icon = QMessageBox::Question;
    box.title = s_confirmTitle;
    box.text = QStringLiteral("Cancel?");
    box.buttons = {QMessageBox::Yes, QMessageBox::No};
    box.defaultButton = QMessageBox::No;
    box.closeSender = sender;
    box.closeSignal = signal;

    // The signal means the thing to cancel ended by itself: whatever the box says
    // afterwards, there is nothing left to confirm.
    SignalWatch ended;
    // A direct connection, so fired is set as soon as the signal is emitted, even from another
    // thread; destroying the watcher at return ends the connection.
    if (sender && signal)
        QObject::connect(sender, signal, &ended, SLOT(fire()), Qt::DirectConnection);
    const bool yes = present(box) == QMessageBox::Yes;
    return yes && !ended.fired;
}

bool MessageDialog::confirmExitAppOnProcessing()
{
    return confirm(QStringLiteral("Exit?"));
}

bool MessageDialog::confirmExitAppOnProcessing(const QString &work, int done, int total)
{
    const QString running = work.trimmed().isEmpty() ? QStringLiteral("A transfer is running.")
                                                     : QStringLiteral("A transfer is running: %1.").arg(oneLine(work));
    QString stops = QStringLiteral("Exiting cancels it; what it has not transferred yet is not transferred.");
    if (total > 0) {
        // "1 of its 3 items is done, the other 2 are not"; "2 of its 3 items are done,
        // the other one is not".
        const int left = qMax(0, total - done);
        // "item" is used only when total is 1, and "is" when done or total is 1, so done 0, total
        // 1 reads "0 of its 1 item is done".
        stops = QStringLiteral("Exiting cancels it; %1 of its %2 %3 %4 done")
                    .arg(done)
                    .arg(total)
                    .arg(total == 1 ? QStringLiteral("item") : QStringLiteral("items"),
                         done == 1 || total == 1 ? QStringLiteral("is") : QStringLiteral("are"));
        // When done equals or exceeds total, left is 0 and the sentence just ends: done 3, total 3
        // gives "3 of its 3 items are done.".
        if (left == 1)
            stops += QStringLiteral(", the other one is not transferred.");
        else if (left > 1)
            stops += QStringLiteral(", the other %1 are not transferred.").arg(left);
        else
            stops += QLatin1Char('.');
    }
    return confirm(running + QLatin1Char('\n') + stops + QStringLiteral("\nExit?"));
}

bool MessageDialog::confirmCurrentDataReset()
{
    return confirm(QStringLiteral("Reset Current Data,\nSure?"));
}

bool MessageDialog::confirmPackageSend(const QString &name)
{
    return confirm(QStringLiteral("Send Package \"%1\",\nSure?").arg(oneLine(name)));
}

bool MessageDialog::confirmBackupSend(const QString &name)
{
    return confirm(QStringLiteral("Restore from \"%1\",\nSure?").arg(oneLine(name)));
}

bool MessageDialog::confirmOverwrite(const QString &name)
{
    return confirm(QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(oneLine(name)));
}

QMessageBox::StandardButton MessageDialog::askReplace(const QString &what)
{
    const QMessageBox::StandardButton answer =
        askQuestion(QStringLiteral("Replace %1,\nSure?").arg(what),
                    {QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::No, QMessageBox::NoToAll},
                    QMessageBox::No);
    // A box closed without a choice must neither overwrite nor leave a worker waiting.
    return answer == QMessageBox::NoButton ? QMessageBox::No : answer;
}

QMessageBox::StandardButton MessageDialog::confirmReplace(const QString &what, const std::atomic<bool> *stop)
{
    const QSharedPointer<MessageDialog> d = s_entity;
    if (!d) {
        qWarning("MessageDialog: confirmReplace before initialize()");
        return QMessageBox::No;
    }
    // Asked in the GUI thread, the box is shown directly, because waiting here for the queued slot
    // would block the very thread that must run it.
    if (QThread::currentThread() == d->thread())
        return askReplace(what);

    // Held for the whole wait, so a second worker blocks here until the first has its answer.
    QMutexLocker caller(&d->m_replaceCallerMutex);
    {
        QMutexLocker lock(&d->m_replaceMutex);
        // Reset before emitting, so the loop below cannot see a previous question's answer.
        d->m_replaceAnswer = QMessageBox::NoButton;
        d->m_replaceAnswerSet = false;
    }
    emit d->requestedConfirmReplace(what);

    QMutexLocker lock(&d->m_replaceMutex);
    while (!d->m_replaceAnswerSet) {
        // Wakes on the answer or after at most 10 ms; the mutex is held again when wait() returns.
        d->m_replaceAnswered.wait(&d->m_replaceMutex, QDeadlineTimer(s_replaceWaitMs));
        if (d->m_replaceAnswerSet)
            break;
        // The stop flag is checked only on these ticks, so a canceled worker leaves within about
        // one tick; the count makes setConfirmReplaceResult() discard this box's answer when it
        // arrives.
        if (stop && stop->load()) {
            ++d->m_abandonedReplaceQuestions;
            return QMessageBox::No;
        }
        // Unlocked while waitRequired() runs, so its receivers, called directly in this thread, do
        // not hold the mutex the GUI thread needs to store the answer.
        lock.unlock();
        emit d->waitRequired();
        lock.relock();
    }
    return d->m_replaceAnswer;
}

void MessageDialog::confirmReplaceEntity(QString text)
{
    // askReplace() runs the modal box here in the GUI thread; its answer goes straight to
    // setConfirmReplaceResult() through the direct connection.
    emit confirmReplaceFinished(askReplace(text));
}

void MessageDialog::setConfirmReplaceResult(QMessageBox::StandardButton button)
{
    QMutexLocker lock(&m_replaceMutex);
    if (m_abandonedReplaceQuestions > 0) {
        // Boxes answer in the order they were asked: this one's worker has gone.
        --m_abandonedReplaceQuestions;
        return;
    }
    m_replaceAnswer = button;
    m_replaceAnswerSet = true;
    // wakeAll() wakes the worker waiting in confirmReplace(); only one waits, held there by
    // m_replaceCallerMutex.
    m_replaceAnswered.wakeAll();
}

bool MessageDialog::setConnection(bool connect, const char *signal, QObject *receiver, const char *member,
                                  Qt::ConnectionType type)
{
    MessageDialog *d = s_entity.data();
    if (!d)
        return false;
    if (connect)
        return bool(QObject::connect(d, signal, receiver, member, type));
    return QObject::disconnect(d, signal, receiver, member);
}

void MessageDialog::setPresenter(Presenter presenter)
{
    s_presenter = std::move(presenter);
}

std::unique_ptr<QMessageBox> MessageDialog::createBox(const MessageBoxRequest &request)
{
    // NoButton in the constructor adds no buttons, so the box has exactly the listed ones, in
    // order.
    auto box = std::make_unique<QMessageBox>(request.icon, request.title, request.text, QMessageBox::NoButton);
    for (QMessageBox::StandardButton button : request.buttons)
        box->addButton(button);
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    // A box sized to a one-word text is narrower than its title, and the window manager
    // then cuts the title ("VAL... rror"): keep room for the title, its icon and the
    // frame's buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        const int width = minimumBoxWidth(request.title);
        // The spacer takes a new last row across all columns with a fixed zero height, so it
        // widens the box without making it taller.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

int MessageDialog::minimumBoxWidth(const QString &title)
{
    // Title bars often use a larger, bold font than the box's text.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // For example, a title 200 px wide gives 200 * 5 / 4 + 160 = 410 px; the integer division
    // truncates.
    return QFontMetrics(font).horizontalAdvance(title) * 5 / 4 + 160;
}

}  // namespace kyv::vyro::gui

#include "messagedialog.moc"

#include "moc_messagedialog.cpp"
