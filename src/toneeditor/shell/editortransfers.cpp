/*
 * Runs a set's whole-set transfers with the keyboard: sending every value as its own message or as
 * one bulk-dump body, receiving every value through parameter requests or a bulk dump, and
 * receiving Store areas into temporary set files. The heavy part of each runs through the window's
 * BesideRunner; its results are gathered in locals captured by reference and turned into an
 * outcome text after the runner returns. Values their parameter lists lack are found the same way
 * for every send and are either left out or stop the send. receiveBulk sets m_problem, which
 * receiveAllByBulkDump reads right after an empty result. Failures also go to the error log form.
 */
#include "toneeditor/shell/editortransfers.h"

#include "comm/keyboardcommunicatorted.h"
#include "editor/errorlogform.h"
#include "midi/devicehandler.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTemporaryFile>
#include <QThread>
#include <QVector>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;

EditorTransfers::EditorTransfers(Category category, BesideRunner runner)
    : m_category(category)
    , m_runner(std::move(runner))
{ }

QString EditorTransfers::target(MemType memType, int number)
{
    // The memory type's name, a space and the number; every outcome text names its set with it.
    return PS::PsUtility::memTypeToString(memType) + QLatin1Char(' ') + QString::number(number);
}

bool EditorTransfers::keyboardConnected()
{
    // A missing communicator or device handler counts as not connected, and so does a handler
    // lacking either its input or its output device.
    comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    vyro::midi::DeviceHandler *handler = comm ? comm->deviceHandler() : nullptr;
    return handler && handler->hasInDevice() && handler->hasOutDevice();
}

QStringList EditorTransfers::unsendableValues(const PsDataContainer &set)
{
    QStringList values;
    // Walks the same key entries as sendAll, so both agree on which values are left out; each
    // entry reads as the parameter's name, a space and its text.
    for (const PsAllParameterHandler::KeyEntry &entry :
         PsAllParameterHandler::allKeyEntries(set.category())) {
        const data::PsDataSpecifier &s = entry.specifier;
        const QString text = set.getData(entry.key);
        if (set.listLacks(text, s.psId, s.psBlock, s.psIndex))
            values.append(PS::PsUtility::idToString(set.category(), s.psId) + QLatin1Char(' ') + text);
    }
    return values;
}

namespace {

// The values left out, for the outcome: the first few, then how many more.
QString editorTransfersUnsendable(const QStringList &values)
{
    // With 5 values the first 3 are shown and then "2 more"; with 3 or fewer all are shown and
    // nothing is added.
    QStringList shown = values.mid(0, 3);
    if (values.size() > shown.size())
        shown.append(QStringLiteral("%1 more").arg(values.size() - shown.size()));
    return QStringLiteral("%1 value(s) are not in their lists (%2)")
        .arg(values.size())
        .arg(shown.join(QStringLiteral(", ")));
}

}  // namespace

QString EditorTransfers::sendAll(PsDataContainer *set) const
{
    const QString to = target(set->memType(), set->number());
    const Category category = m_category;
    int sent = 0;
    QStringList unsent;
    // Every value converted and queued as its message, beside the window.
    m_runner(QString::fromLatin1(kSendAll), false, [&](data::HeavyProcessMessenger &, const std::atomic<bool> &) {
        for (const PsAllParameterHandler::KeyEntry &entry : PsAllParameterHandler::allKeyEntries(category)) {
            const data::PsDataSpecifier &s = entry.specifier;
            const QString text = set->getData(entry.key);
            // A text its list lacks would reach the keyboard as another value (the default,
            // or 0 through a list whose file was not read): it is left out and told.
            if (set->listLacks(text, s.psId, s.psBlock, s.psIndex)) {
                unsent.append(PS::PsUtility::idToString(category, s.psId) + QLatin1Char(' ') + text);
                continue;
            }
            set->sendData(text, s.psId, s.psBlock, s.psIndex);
            ++sent;
        }
    });
    // The messages are queued; the keyboard does not confirm them one by one.
    const QString done = QStringLiteral("Sent %1 values to %2.").arg(sent).arg(to);
    // Unsent values are both logged under the set's about text and summed up in the outcome.
    if (unsent.isEmpty())
        return done;
    ErrorLogForm::append(set->about(), QStringLiteral("Not Sent: ") + unsent.join(QStringLiteral(", ")));
    return done + QLatin1Char(' ') + editorTransfersUnsendable(unsent) +
        QStringLiteral("; they were not sent.");
}

QString EditorTransfers::sendAllByBulkDump(const PsDataContainer *set, MemType memType, int number) const
{
    const QString operation = QString::fromLatin1(kSendAllByBulkDump);
    const QString to = target(memType, number);
    // One body holds every value: a value its list lacks would go as another, so the
    // set is not sent.
    const QStringList unsendable = unsendableValues(*set);
    // Checked before anything runs, so one value its list lacks means nothing is sent, unlike
    // sendAll, which sends the rest.
    if (!unsendable.isEmpty()) {
        ErrorLogForm::append(set->about(),
                             QStringLiteral("Not Sent: ") + unsendable.join(QStringLiteral(", ")));
        return operation + QStringLiteral(": ") + editorTransfersUnsendable(unsendable) +
            QStringLiteral("; nothing was sent to %1.").arg(to);
    }
    QByteArray body;
    bool sent = false;
    const Category category = m_category;
    comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    m_runner(operation, false, [&](data::HeavyProcessMessenger &, const std::atomic<bool> &) {
        body = PsAllParameterHandler::psDataToBinary(set);
        // An empty body means the category has no bulk layout; nothing is sent and `sent` stays
        // false.
        if (!body.isEmpty())
            sent = comm->sendBulkData(category, body, uint(number), memType);
    });
    // Checked before `sent`, so a missing layout gets its own message rather than the "did not
    // take" failure.
    if (body.isEmpty()) {
        return operation +
            QStringLiteral(": this category has no bulk dump layout; nothing was sent to %1.").arg(to);
    }
    return sent ? QStringLiteral("Sent the set to %1 by bulk dump (%2 bytes).").arg(to).arg(body.size())
                : operation + QStringLiteral(" failed: the keyboard did not take the set for %1.").arg(to);
}

QString EditorTransfers::receiveAll(PsDataContainer *set, MemType memType, int number) const
{
    const QString operation = QString::fromLatin1(kReceiveAll);
    using Entry = PsAllParameterHandler::KeyEntry;
    const QVector<Entry> &entries = PsAllParameterHandler::allKeyEntries(m_category);
    // Each answer keeps its entry's index in `entries` and the raw value, so the stores can run
    // later, in request order, on another thread.
    struct Answer {
        qsizetype entry;
        uint raw;
    };
    QVector<Answer> answers;
    qsizetype stored = 0;
    bool failed = false;
    bool canceled = false;
    const Category category = m_category;
    // Only answered values are stored; each store that changes a value reaches the
    // unsaved buffer and the linked sets as an edit does. The stores run on this thread,
    // `budgetMs` at a time (all of them when negative).
    const auto storeAnswers = [&](qint64 budgetMs) {
        // Elapsed time is checked after each store, so a slice stores at least one answer even
        // with a budget of 0.
        QElapsedTimer slice;
        slice.start();
        while (stored < answers.size()) {
            const data::PsDataSpecifier &s = entries.at(answers.at(stored).entry).specifier;
            data::PsItemStringTable::s_instance.setDelegateMode(data::PsItemStringTable::Key(category, s.psId),
                                                                set, s.psBlock, int(s.psIndex));
            set->setData(answers.at(stored).raw, s.psId, s.psBlock, s.psIndex, false);
            ++stored;
            if (budgetMs >= 0 && slice.elapsed() >= budgetMs)
                return;
        }
    };
    // invokeMethod with BlockingQueuedConnection runs the lambda on this object's thread and holds
    // the receiving thread until that slice is stored.
    QObject storer;  // on this thread: the receiving thread hands it the stores
    comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    m_runner(operation, true, [&](data::HeavyProcessMessenger &messenger, const std::atomic<bool> &stop) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Checked before each request; on a cancel the answers already received are still
            // stored.
            if (stop.load()) {
                canceled = true;
                break;
            }
            const data::PsDataSpecifier &s = entries.at(i).specifier;
            bool ok = false;
            const uint raw = comm->receiveParameter(
                category, static_cast<unsigned short>(s.psId), static_cast<unsigned short>(s.psIndex),
                static_cast<unsigned short>(number), s.psBlock, memType, &ok);
            if (!ok) {
                // A keyboard that stopped answering would make every further request
                // wait out its timeout.
                failed = true;
                break;
            }
            answers.append({i, raw});
            // Progress is the share of entries answered: the 50th of 200 entries gives 0.25.
            emit messenger.progressSignal(double(i + 1) / double(entries.size()));
        }
        // The window's thread stores the answers a slice at a time while the window goes
        // on answering between the slices (a store may lead a page to ask the keyboard
        // something; this thread asks nothing meanwhile).
        if (QThread::currentThread() == storer.thread())
            return;
        // Each blocking call stores one slice; the loop repeats until every answer is stored.
        while (stored < answers.size())
            QMetaObject::invokeMethod(&storer, [&] { storeAnswers(kReceiveStoreSliceMs); },
                                      Qt::BlockingQueuedConnection);
    });
    // Stores what is left: every answer when the work ran on this thread, none when the slices
    // already stored them all.
    storeAnswers(-1);
    const QString done = QString::number(answers.size());
    const QString total = QString::number(entries.size());
    const QString from = target(memType, number);
    // A failure is told before a cancel; both give how many of all the values were received.
    if (failed) {
        return operation +
            QStringLiteral(" failed: the keyboard did not answer; %1 of %2 values received from %3.")
                .arg(done, total, from);
    }
    if (canceled)
        return operation +
            QStringLiteral(" canceled: %1 of %2 values received from %3.").arg(done, total, from);
    return QStringLiteral("Received %1 values from %2.").arg(done, from);
}

QString EditorTransfers::receiveAllByBulkDump(PsDataContainer *set, MemType memType, int number,
                                              bool &received)
{
    const QMap<QString, QString> values = receiveBulk(number, memType);
    // An empty map counts as a failure, whatever the reason; m_problem then holds the reason
    // receiveBulk found.
    received = !values.isEmpty();
    if (!received) {
        return QString::fromLatin1(kReceiveAllByBulkDump) +
            QStringLiteral(" failed: %1; the values are unchanged.").arg(m_problem);
    }
    set->setDumpedDataWithChangedSignal(values);
    return QStringLiteral("Received %1 values from %2 by bulk dump.")
        .arg(values.size())
        .arg(target(memType, number));
}

QMap<QString, QString> EditorTransfers::receiveBulk(int number, MemType memType)
{
    // The scratch container belongs to a local parent and is deleted on return; only its values
    // leave, through data().
    QObject parent;
    auto *container = new PsDataContainer(m_category, &parent);
    container->unlock();
    QByteArray bytes;
    qsizetype expected = 0;
    const Category category = m_category;
    comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    if (comm) {
        // The values are unpacked beside the window too: the set is converted value by value.
        m_runner(QString::fromLatin1(kReceiveAllByBulkDump), false,
                 [&](data::HeavyProcessMessenger &, const std::atomic<bool> &) {
                     // An empty body counts as nothing received and is handled after the runner
                     // returns.
                     bytes = comm->receiveBulkData(category, uint(number), memType);
                     if (bytes.isEmpty())
                         return;
                     // A body of another size is not this category's set: the values
                     // missing from a short one would read as 0, and the Store dump would
                     // write them as the keyboard's.
                     expected = PsAllParameterHandler::psDataToBinary(container).size();
                     if (expected > 0 && bytes.size() != expected)
                         return;
                     for (const auto &pair : data::BitPlaceCsvHandler::binaryToPsTable(category, bytes)) {
                         uint id = 0;
                         uint index = 0;
                         PsDataContainer::BlockNumber block;
                         // Each table key is split into its id, block and index, and the value is
                         // stored under them.
                         container->extractPsInfoFromKey(pair.first, id, block, index);
                         container->setData(pair.second, id, block, index, false);
                     }
                 });
    }
    const QString source = target(memType, number);
    // Set on every call, success included; callers read it only after an empty result.
    m_problem = QStringLiteral("nothing was received from ") + source;
    if (bytes.isEmpty()) {
        ErrorLogForm::append(QString(), QStringLiteral("Bulk Receive Error"));
        return {};
    }
    // For instance 300 bytes where a set has 256: the values are dropped, the mismatch is logged
    // and an empty map is returned.
    if (expected > 0 && bytes.size() != expected) {
        m_problem = QStringLiteral("the keyboard sent %1 bytes for %3 where a set has %2")
                        .arg(bytes.size())
                        .arg(expected)
                        .arg(source);
        ErrorLogForm::append(QString(),
                             QStringLiteral("Bulk Receive Error: %1 bytes received, %2 expected")
                                 .arg(bytes.size())
                                 .arg(expected));
        return {};
    }
    return container->data();
}

EditorTransfers::StoreDump EditorTransfers::receiveStoreAreas(int areas, int attempts,
                                                              const QString &operation, QObject *owner)
{
    StoreDump dump;
    QObject parent;
    auto *container = new PsDataContainer(m_category, &parent);
    container->unlock();
    for (int n = 0; n < areas; ++n) {
        QMap<QString, QString> values;
        // Each area is asked up to `attempts` times, stopping at the first non-empty answer; with
        // `attempts` 0 or less every area fails.
        for (int attempt = 0; attempt < attempts && values.isEmpty(); ++attempt)
            values = receiveBulk(n, PS::Store);
        // One failing area ends the dump: files already made stay in `files`, but `error` is set
        // and no further area is asked.
        if (values.isEmpty()) {
            dump.incident = QStringLiteral("Store area %1 could not be received").arg(n);
            dump.error =
                QStringLiteral("Error. Store area %1 gave no data in %2 bulk receives; nothing was written.")
                    .arg(n)
                    .arg(attempts);
            return dump;
        }
        // Cleared for each area so that no value of the previous area is carried into this one's
        // file.
        container->clearCompetely(false);
        QList<QPair<QString, QString>> pairs;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            pairs.append({it.key(), it.value()});
        container->assign(pairs);
        // Owned by `owner`, so the file and its name outlive this function until `owner` is
        // deleted.
        auto *file = new QTemporaryFile(owner);
        if (!file->open()) {
            dump.error = QStringLiteral("%1 failed: no temporary file can be made.").arg(operation);
            return dump;
        }
        // Closed so that save can open the file by its name.
        file->close();
        try {
            container->save(file->fileName());
        } catch (...) {
            dump.error = QStringLiteral("%1 failed: no temporary file can be written.").arg(operation);
            return dump;
        }
        dump.files.append(file->fileName());
    }
    return dump;
}

}  // namespace kyv::ted::gui
