#pragma once

#include "catalogue/psutility.h"
#include "toneeditor/shell/besidework.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QObject;

namespace kyv::ted::data {
class PsDataContainer;
}  // namespace kyv::ted::data

namespace kyv::ted::gui {

// The whole-set transfers of an editor window between one set and the keyboard: the
// keyboard exchange (run through the window's runner), the checks of what came back and
// the outcome texts the user is told. Nothing here asks the user anything.
class EditorTransfers
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;
    using PsDataContainer = kyv::ted::data::PsDataContainer;

    explicit EditorTransfers(Category category, BesideRunner runner = runBesideHere);

    // The operations, as the menu names them and the outcomes begin.
    static constexpr const char *kSendAll = "Send All Parameters";
    static constexpr const char *kSendAllByBulkDump = "Send All Parameters (by Bulk Dump)";
    static constexpr const char *kReceiveAll = "Receive All Parameters";
    static constexpr const char *kReceiveAllByBulkDump = "Receive All Parameters (by Bulk Dump)";

    // The keyboard's set a transfer used, as the outcome names it: "Store 5".
    static QString target(MemType memType, int number);
    // Whether the process's keyboard can be asked and answer.
    static bool keyboardConnected();

    // Each sends or receives, stores what it received into `set` and gives the outcome.
    // Every value of `set`, one message each, to the set it was loaded from; a value its
    // list lacks (see unsendableValues()) is left out and told.
    QString sendAll(PsDataContainer *set) const;
    // `set` as one bulk dump; nothing is sent for a category without a bulk layout, nor
    // for a set holding a value its list lacks.
    QString sendAllByBulkDump(const PsDataContainer *set, MemType memType, int number) const;
    // "NAME text" of each value of `set` that its parameter's list lacks (no item of it,
    // and no number the parameter can hold; a list whose file was not read has no items).
    // Sent, such a text would reach the keyboard as another value.
    static QStringList unsendableValues(const PsDataContainer &set);
    // Asks for every value one by one, until the keyboard stops answering or the user
    // cancels; only the answered values are stored.
    QString receiveAll(PsDataContainer *set, MemType memType, int number) const;
    // Stores the set received by bulk dump, as an edit; `received` false, with the values
    // unchanged, when nothing usable came.
    QString receiveAllByBulkDump(PsDataContainer *set, MemType memType, int number, bool &received);

    // One set by bulk dump: its values, key to display string; empty when nothing was
    // received or the body is not the set's size (logged as "Bulk Receive Error", with the
    // sizes). problem() says why.
    QMap<QString, QString> receiveBulk(int number, MemType memType);
    const QString &problem() const { return m_problem; }

    // The Store areas 0 to `areas` - 1 received by bulk dump into temporary set files
    // owned by `owner`, each tried up to `attempts` times.
    struct StoreDump {
        QStringList files;  // in area order, complete when `error` is empty
        QString incident;  // for the category's error log; empty when no area failed
        QString error;  // what the user is told; empty when every area came
    };
    StoreDump receiveStoreAreas(int areas, int attempts, const QString &operation, QObject *owner);

private:
    // The longest the received values are stored for at a time while a receive goes on.
    static constexpr qint64 kReceiveStoreSliceMs = 8;

    Category m_category;
    BesideRunner m_runner;
    QString m_problem;
};

}  // namespace kyv::ted::gui
