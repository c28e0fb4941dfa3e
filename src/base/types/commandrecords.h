#pragma once

#include "base/types/commanderrorcode.h"
#include "catalogue/psutility.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <mutex>

// Plain records that commands hand to callers, and callers to commands. They travel
// between the GUI thread and the communication worker inside QVariant values, so the
// ones that do are registered with the meta-type system (registerCommandRecordTypes).

namespace kyv::vyro::comm {

// One data block to send, or one that was received.
struct BulkDumpData {
    sysex::PS::Category category = sysex::PS::NoCategory;
    sysex::PS::MemType memType = sysex::PS::User;
    quint32 number = 0;
    QByteArray data;

    BulkDumpData() = default;
    BulkDumpData(sysex::PS::Category c, sysex::PS::MemType m, quint32 n, const QByteArray &d = {})
        : category(c), memType(m), number(n), data(d)
    {
    }
    friend bool operator==(const BulkDumpData &, const BulkDumpData &) = default;
};

// What the caller saw in a keyboard area before a transfer; a transfer that compares
// ends with CommandErrorCode::DataChanged when the keyboard holds something else now.
struct UserDataCompareInfo {
    bool compare = false;
    bool exists = false;
    QString name;
    int size = 0;
    friend bool operator==(const UserDataCompareInfo &, const UserDataCompareInfo &) = default;
};

// Starting information of a bulk send.
struct BulkSendCommandInfo {
    QString name;
    int category = sysex::PS::NoCategory;
    quint32 number = 0;
    friend bool operator==(const BulkSendCommandInfo &, const BulkSendCommandInfo &) = default;
};

// Result of a bulk send.
struct BulkSendCommandResult {
    CommandErrorCode::T errorCode = CommandErrorCode::NoResult;
    int category = sysex::PS::NoCategory;
    int memType = sysex::PS::MemTypeUnset;
    quint32 number = 0;
    friend bool operator==(const BulkSendCommandResult &, const BulkSendCommandResult &) = default;
};

// Result of a bulk receive. A record no command filled reads received == false and
// error code NoResult.
struct BulkReceiveCommandResult {
    bool received = false;
    int category = sysex::PS::NoCategory;
    int memType = sysex::PS::MemTypeUnset;
    quint32 number = 0;
    QByteArray data;
    QString name;
    CommandErrorCode::T errorCode = CommandErrorCode::NoResult;
    QList<BulkDumpData> furtherItems;
    friend bool operator==(const BulkReceiveCommandResult &, const BulkReceiveCommandResult &) = default;
};

// Result of a stored-set query.
struct AreaData {
    CommandErrorCode::T errorCode = CommandErrorCode::NoResult;
    int category = sysex::PS::NoCategory;
    quint32 number = 0;
    bool exists = false;
    QString name;
    quint32 size = 0;
    friend bool operator==(const AreaData &, const AreaData &) = default;
};

// Request data of a category memory query.
struct CategoryMemoryCommandInfo {
    int initialDataSize = 0;
    int areaCount = 0;
    friend bool operator==(const CategoryMemoryCommandInfo &, const CategoryMemoryCommandInfo &) = default;
};

// Result of a category memory query; failed is 0 on success, 1 on failure, 11 unset.
struct CategoryMemoryCommandResult {
    int failed = CommandErrorCode::NoResult;
    int used = 0;
    int areaSize = 0;
    int category = sysex::PS::NoCategory;
    friend bool operator==(const CategoryMemoryCommandResult &, const CategoryMemoryCommandResult &) = default;
};

// The size list of a data-size query.
using DataSizeList = QList<unsigned int>;

}  // namespace kyv::vyro::comm

Q_DECLARE_METATYPE(kyv::vyro::comm::BulkDumpData)
Q_DECLARE_METATYPE(kyv::vyro::comm::UserDataCompareInfo)
Q_DECLARE_METATYPE(kyv::vyro::comm::BulkSendCommandInfo)
Q_DECLARE_METATYPE(kyv::vyro::comm::BulkSendCommandResult)
Q_DECLARE_METATYPE(kyv::vyro::comm::BulkReceiveCommandResult)
Q_DECLARE_METATYPE(kyv::vyro::comm::AreaData)
Q_DECLARE_METATYPE(kyv::vyro::comm::CategoryMemoryCommandInfo)
Q_DECLARE_METATYPE(kyv::vyro::comm::CategoryMemoryCommandResult)

namespace kyv::vyro::comm {

// Registers every record that crosses threads in a QVariant, under the names callers
// look up ("kyv::vyro::comm::AreaData", ..., "QList<unsigned>"). Safe to call from any
// thread any number of times; call it before the first command carrying one is queued.
inline void registerCommandRecordTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<BulkSendCommandInfo>("kyv::vyro::comm::BulkSendCommandInfo");
        qRegisterMetaType<BulkSendCommandResult>("kyv::vyro::comm::BulkSendCommandResult");
        qRegisterMetaType<BulkReceiveCommandResult>("kyv::vyro::comm::BulkReceiveCommandResult");
        qRegisterMetaType<AreaData>("kyv::vyro::comm::AreaData");
        qRegisterMetaType<CategoryMemoryCommandInfo>("kyv::vyro::comm::CategoryMemoryCommandInfo");
        qRegisterMetaType<CategoryMemoryCommandResult>("kyv::vyro::comm::CategoryMemoryCommandResult");
        qRegisterMetaType<QList<unsigned int>>("QList<unsigned>");
        // Lists of blocks travel inside the receive result; register the element too.
        qRegisterMetaType<BulkDumpData>();
        qRegisterMetaType<UserDataCompareInfo>();
    });
}

// Takes a record out of a variant when the variant holds exactly that type (compared by
// meta-type id); otherwise returns false and leaves `out` alone.
template<typename T>
bool recordFromVariant(const QVariant &v, T &out)
{
    if (v.metaType() != QMetaType::fromType<T>())
        return false;
    out = v.value<T>();
    return true;
}

}  // namespace kyv::vyro::comm

