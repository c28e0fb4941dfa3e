/*
 * Checks KeySorter::sort, which walks an order list of keys and, for each entry, takes the first
 * still-unused item with that key. Items whose key is never listed are dropped, and an entry with
 * nothing left adds nothing. A repeated key therefore takes its items in input order, and the key
 * type may be an enum such as PS::Category as well as a QString.
 */
#include "base/keysorter.h"

#include "catalogue/psutility.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

using Sorter = kyv::KeySorter<QString, int>;

namespace {

// Builds Data entries from Latin-1 key and value pairs so that each case fits on one line.
QList<Sorter::Data> items(std::initializer_list<std::pair<const char *, int>> list)
{
    QList<Sorter::Data> result;
    for (const auto &[key, value] : list)
        result.append({QString::fromLatin1(key), value});
    return result;
}

QStringList keys(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *k : list)
        result.append(QString::fromLatin1(k));
    return result;
}

// Keeps only the values, which is all the cases compare.
QList<int> values(const QList<Sorter::Data> &data)
{
    QList<int> result;
    for (const Sorter::Data &d : data)
        result.append(d.value);
    return result;
}

}  // namespace

TEST(KeySorter, EachOrderEntryTakesAtMostOneItem)
{
    struct Case {
        QList<Sorter::Data> items;
        QStringList order;
        QList<int> expected;
    };
    // In the second row, the order A, A, B takes A2, then the next unused A (A3), then B1, giving
    // {2, 3, 1}.
    const Case cases[] = {
        {items({{"B", 1}, {"A", 2}, {"A", 3}}), keys({"A", "B"}), {2, 1}},
        {items({{"B", 1}, {"A", 2}, {"A", 3}}), keys({"A", "A", "B"}), {2, 3, 1}},
        {items({{"B", 1}, {"A", 2}}), keys({}), {}},
        {items({}), keys({"A", "B"}), {}},
        {items({{"A", 1}}), keys({"A", "A", "C"}), {1}},      // entries with nothing left add nothing
        {items({{"C", 1}, {"A", 2}}), keys({"A"}), {2}},      // an unlisted key is left out
        {items({{"A", 1}, {"B", 2}, {"A", 3}, {"B", 4}}), keys({"B", "A", "B", "A"}), {2, 1, 4, 3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(values(Sorter::sort(c.items, c.order)), c.expected);
}

TEST(KeySorter, OrdersBodiesByCategory)
{
    namespace PS = kyv::vyro::sysex::PS;
    using BodySorter = kyv::KeySorter<PS::Category, QByteArray>;
    const QList<BodySorter::Data> bodies = {{PS::Synth, "synth"}, {PS::Tone, "tone"}};
    const QList<BodySorter::Data> sorted = BodySorter::sort(bodies, {PS::Tone, PS::Synth});
    ASSERT_EQ(sorted.size(), 2);
    EXPECT_EQ(sorted.at(0).value, QByteArray("tone"));
    EXPECT_EQ(sorted.at(1).key, PS::Synth);
}
