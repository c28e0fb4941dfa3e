#pragma once

#include "catalogue/psutility.h"
#include "psdata/psaddress.h"
#include "psdata/psdataspecifier.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace kyv::ted::comm {
class KeyboardCommunicatorTed;
}

namespace kyv::ted::data {

// One category's parameter set in memory. Every value is kept as its display string under
// a key "b0:b1:...|NAME|index" (block numbers, parameter name, element index). Stores
// can be sent to the keyboard at once, are mirrored into linked containers, and are
// announced: to the watchers of the parameter that changed (watch()), the one way to
// follow values; the change signals only say that something changed. GUI thread only.
//
// A new container is locked once: its owner calls unlock() after it has bound the
// container to its page, and until then every store is dropped.
class PsDataContainer : public QObject
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;
    using ParameterAttrib = kyv::vyro::sysex::PS::ParameterAttrib;
    using BlockNumber = QVector<unsigned short>;

    explicit PsDataContainer(Category category, QObject *parent = nullptr);
    ~PsDataContainer() override;

    Category category() const { return m_category; }
    QString name() const { return m_name; }
    MemType memType() const { return m_memType; }
    int number() const { return m_number; }
    const QMap<QString, QString> &data() const { return m_data; }
    // The list itself: its owner appends to and clears it. Links are not owned.
    QList<PsDataContainer *> &linkedContainers() { return m_linkedContainers; }
    const QList<PsDataContainer *> &linkedContainers() const { return m_linkedContainers; }
    int lockCount() const { return m_lockCount; }
    bool isLoading() const { return m_loading; }
    int sendEnableCount() const { return m_sendEnableCount; }
    const QMap<QString, QString> &initialData() const { return m_initialData; }

    // --- keys ---
    static QString getKey(Category category, uint id, BlockNumber block, uint index);
    QString getKey(uint id, BlockNumber block, uint index) const;
    static QString blockToString(const BlockNumber &block);
    void extractPsInfoFromKey(const QString &key, uint &id, BlockNumber &block, uint &index) const;
    void extractPsInfoFromKey(const QString &key, PsDataSpecifier &specifier) const;
    uint extractPsIdFromKey(const QString &key) const;

    // --- reading ---
    // The typed forms (PsAddress) name no parameter and parse no key; an address of
    // another category is read and stored as its id, block and index say.
    QString getData(const PsAddress &address) const;
    bool existData(const QString &key) const;
    bool existData(uint id, BlockNumber block, uint index) const;
    // The stored string; the parameter's default display string when nothing is stored.
    QString getData(const QString &key) const;
    QString getData(uint id, BlockNumber block, uint index) const;
    uint getDataAsPsValue(const QString &key) const;
    uint getDataAsPsValue(uint id, BlockNumber block, uint index) const;
    // The stored text read as an unsigned decimal number; 0 when it is not one.
    uint getDataAsUInt(uint id, BlockNumber block, uint index) const;
    uint defaultPsValue(const QString &key) const;
    QString defaultPsString(const QString &key) const;
    // Raw value to the text stored for it: its list's string where that string reads back
    // as the value's row (stringToPsValue()), else the value in decimal (no list, no
    // string for it, or a string an earlier row holds too, as every empty set's "/NA").
    QString psValueToString(Category category, uint id, uint value, BlockNumber block, uint index) const;
    QString psValueToString(Category category, const QString &key, uint value) const;
    // Display string to raw value; the parameter's default when the text fits neither
    // the parameter's list nor plain decimal.
    uint stringToPsValue(const QString &value, uint id, BlockNumber block, uint index) const;
    uint stringToPsValue(const QString &value, const QString &key) const;
    // Whether the parameter shows its values as a list and the text is neither an item of
    // it nor a number the parameter can hold: stringToPsValue() then gives another value
    // (the default, or 0 through a list without items, as when its file was not read).
    bool listLacks(const QString &value, uint id, BlockNumber block, uint index) const;
    // Stored pairs whose key matches the regular expression, in ascending key order.
    QList<QPair<QString, QString>> searchLine(const QString &pattern) const;
    // "Tone<User>(0: name)": category, memory type, set number and name.
    QString about() const;

    // --- writing ---
    void setData(const QString &value, const PsAddress &address, bool send);
    void setData(const QString &value, uint id, BlockNumber block, uint index, bool send);
    void setData(uint value, uint id, BlockNumber block, uint index, bool send);
    void setData(const QString &key, const QString &value);
    void setData(uint value, const QString &key);
    void clear(bool emitChanged);
    void clearCompetely(bool emitChanged);
    void assign(const PsDataContainer *other);
    void assign(const QList<QPair<QString, QString>> &pairs);
    void setDumpedDataWithChangedSignal(const QMap<QString, QString> &data);

    // --- what a store did to the linked sets ---
    // One value a store repeated into a linked set, with what that set held before.
    struct LinkedValue {
        QPointer<PsDataContainer> container;
        QString setName;
        uint id = 0;
        BlockNumber block;
        uint index = 0;
        QString previous;
        QString value;
    };
    // Collects, while it lives, what the stores into one container repeat into its linked
    // sets, so that an undo can give each linked set its own previous value back. Records
    // nest and share the outermost one's collection, so that an edit made of several
    // stores (a name, one element per request) can be taken as one step by its last.
    class LinkRecord
    {
    public:
        explicit LinkRecord(PsDataContainer *container);
        ~LinkRecord();
        LinkRecord(const LinkRecord &) = delete;
        LinkRecord &operator=(const LinkRecord &) = delete;
        // What was collected since the outermost record began or the last take; forgets it.
        QList<LinkedValue> take();

    private:
        QPointer<PsDataContainer> m_container;
        QList<LinkedValue> m_values;
        QList<LinkedValue> *m_list = nullptr;
    };

    // --- watching values ---
    // One changed value, as its watchers are told of it.
    struct Change {
        uint id;
        const BlockNumber &block;
        uint index;
    };
    using Watcher = std::function<void(const Change &)>;
    // `call` is told of every change of a value of one of `ids` (parameters of this
    // set's category; the others are never told), and of those only: in every block,
    // in `block` only, or the one value `address` names. `watchBlock` tells of every
    // parameter of the blocks whose numbers begin with `blockStart`, `watchAll` of every
    // value. A watcher is told as long as `context` lives; watchers are told in the order
    // they were added, after changed() and changed(QString); one added while a change is
    // told is told from the next change on.
    void watch(const QList<kyv::vyro::sysex::PS::ParamId> &ids, QObject *context, Watcher call);
    void watch(const QList<kyv::vyro::sysex::PS::ParamId> &ids, const BlockNumber &block, QObject *context,
               Watcher call);
    void watch(const PsAddress &address, QObject *context, Watcher call);
    void watchBlock(const BlockNumber &blockStart, QObject *context, Watcher call);
    void watchAll(QObject *context, Watcher call);

    // --- lock, loading and sending state ---
    void lock();
    void unlock();
    void changeLoadingState(bool loading);
    void disableSend();
    void enableSend();

    // --- special attributes, shared by every container ---
    static const ParameterAttrib *specialAttribute(const QString &key);
    static void setSpecialAttribute(const QString &key, const ParameterAttrib &attribute);
    // All of them at once, to put a saved set back.
    static QHash<QString, ParameterAttrib> specialAttributes();
    static void setSpecialAttributes(const QHash<QString, ParameterAttrib> &attributes);

    // --- exchange with the keyboard ---
    static kyv::ted::comm::KeyboardCommunicatorTed *keyComm();
    // Queues one value for the keyboard (no lock, loading or send-counter check).
    void sendData(const QString &value, uint id, BlockNumber block, uint index);
    void sendData(const QString &key, const QString &value);
    void sendCurrentData(uint id, BlockNumber block, uint index);
    void sendCurrentData(const QString &key);
    // Reads one value from the keyboard (blocking) and stores it without sending it
    // back. A failed read stores nothing: the old value stays and false is returned.
    bool setDataFromKeyboard(uint id, MemType memType, uint number, BlockNumber block, uint index);
    bool setDataFromKeyboard(const QString &key, MemType memType, uint number);

    // --- container file: one "key<TAB>value" line per value, in key order ---
    // Replaces the file atomically; missing folders are created. Throws
    // QFile::WriteError when the file cannot be written (the old file then stays) and
    // when something other than a set file is there (PsTextFile::writeRefusal).
    void save(const QString &path) const;
    // Throws QFile::ReadError when the file cannot be opened, or is no set file (not a
    // regular file, or larger than any set: PsTextFile::readRefusal); nothing changes then.
    void load(const QString &path, const QString &name, MemType memType, int number);
    void setInitialData(const QString &path);
    // What clear() restores from now on.
    void setInitialValues(const QMap<QString, QString> &values) { m_initialData = values; }
    void setPsRelationship(MemType memType, int number);
    // "Lead" of a Tone set becomes "Lead.tone".
    static QString baseNameToFileName(Category category, const QString &baseName);

signals:
    void loaded();
    void sent(kyv::vyro::sysex::PS::Category category, uint, QVector<unsigned short> block, uint);
    void changed();
    void changed(QString);

private:
    // Whether a raw value fits the parameter (its special attribute's when one is
    // registered for the key).
    bool withinRange(uint raw, uint id, const BlockNumber &block, uint index) const;
    friend class PsAllParameterHandler;
    struct LinkChain;
    // The one store; `key` is getKey(id, block, index), passed by callers that have it.
    void store(const QString &key, const QString &value, uint id, const BlockNumber &block, uint index,
               bool send, const LinkChain *chain);
    void emitChangedSignals(uint id, const BlockNumber &block, uint index);
    uint defaultPsValue(uint id, const BlockNumber &block, uint index, const QString &key) const;
    struct WatchEntry;
    // Watches `ids` of this category, in `block` when one is given.
    void watchIds(const QList<kyv::vyro::sysex::PS::ParamId> &ids, const BlockNumber *block, QObject *context,
                  Watcher call);
    void addWatcher(std::unique_ptr<WatchEntry> entry);
    void tellWatchers(uint id, const BlockNumber &block, uint index);

    Category m_category;
    QMap<QString, QString> m_data;
    bool m_loading = false;
    QString m_name;
    MemType m_memType = kyv::vyro::sysex::PS::User;
    int m_number = 0;
    QList<PsDataContainer *> m_linkedContainers;
    int m_lockCount = 1;
    int m_sendEnableCount = 0;
    QMap<QString, QString> m_initialData;
    // In the order they were added; entries whose context is gone are dropped when no
    // change is being told.
    std::vector<std::unique_ptr<WatchEntry>> m_watchers;
    // The outermost live LinkRecord's list; null when none records.
    QList<LinkedValue> *m_linkRecord = nullptr;
    int m_tellingDepth = 0;
    bool m_watchersGone = false;

    static QHash<QString, ParameterAttrib> s_specialAttribute;
};

}  // namespace kyv::ted::data
