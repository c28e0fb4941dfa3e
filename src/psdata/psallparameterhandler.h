#pragma once

#include "catalogue/psutility.h"
#include "psdata/psdataspecifier.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kyv::vyro::comm {
struct BulkDumpData;
}

namespace kyv::ted::data {

class PsDataContainer;

// Operations on a whole parameter set: its full key list (the marks of the category's C
// template, which is also the line order of its bit-placement table), packing into and
// unpacking from the keyboard's binary body, and sending or receiving every value.
// Static only; GUI thread.
class PsAllParameterHandler
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;

    // One set to send by bulk dump. The container is not owned.
    struct BulkDumpData {
        PsDataContainer *container = nullptr;
        MemType memType = kyv::vyro::sysex::PS::User;
        quint32 number = 0;
    };

    // One key of the full list with its parsed form.
    struct KeyEntry {
        QString key;
        PsDataSpecifier specifier;
    };

    PsAllParameterHandler() = delete;

    // 2 for Drum, LayerTone, Inst and Dsp; 4 for every other category.
    static int getDefaultAlignment(Category category);
    static void registerPreferentialParam(QPair<Category, uint> parameter);
    static bool isPreferentialParam(Category category, uint id);

    // Empty for a category without a template. Read from the template once per process.
    static QStringList makeAllKeyList(Category category);
    static const QVector<KeyEntry> &allKeyEntries(Category category);
    // Whether the category's data holds the key (its id, blocks and element).
    static bool hasKey(Category category, const QString &key);
    // The marks' keys in `text` (a template), in text order.
    static QStringList extractKeys(const QByteArray &text);

    // The container's values (defaults where none is stored) packed and padded; empty
    // for a category without a bit-placement table.
    static QByteArray psDataToBinary(const PsDataContainer *container);
    // Replaces the container's values by the body's, preferential parameters first;
    // nothing is sent. A locked container drops every store and ends empty.
    static void assignBinaryToPsData(PsDataContainer *container, const QByteArray &binary);
    static void setData(PsDataContainer *container, const QList<QPair<QString, uint>> &pairs, bool preferential);

    // One queued single-value message per key, in body order.
    static void sendAll(PsDataContainer *container);
    // One blocking request per key, in body order. A failed request keeps the value it
    // would have replaced; the result tells whether every request succeeded.
    static bool receiveAll(PsDataContainer *container, MemType memType, uint number);

    // Packs one container and sends it by bulk dump; an empty body sends nothing.
    static void sendAllByBulkDump(PsDataContainer *container, MemType memType, uint number);
    // Packs every set and sends them in one bulk send. False, with nothing sent, when a
    // set packs to nothing; otherwise whether the send succeeded.
    static bool sendAllByBulkDump(const QList<BulkDumpData> &sets);

    // Asks the keyboard where each parameter of the category lies; bit-placement lines.
    static QStringList getParameterPlacement(Category category);
    // Stored values that are not among their parameter's display strings.
    static QList<QPair<QString, QString>> checkStringError(const PsDataContainer *container);

private:
    static bool sendBulkData(const QList<kyv::vyro::comm::BulkDumpData> &blocks);
    static QSet<QPair<Category, uint>> s_preferentialParams;
};

}  // namespace kyv::ted::data
