#pragma once

#include <QList>

namespace kyv {

// Orders (key, value) items by a list of keys. Each entry of the order takes the first
// item of its key that no earlier entry took, so items of one key keep their relative
// order, an item whose key the order names too seldom (or never) is left out, and an
// entry for which no item remains adds nothing.
template <typename Key, typename Value>
class KeySorter
{
public:
    KeySorter() = delete;

    struct Data {
        Key key;
        Value value;
    };

    static QList<Data> sort(QList<Data> items, QList<Key> order)
    {
        QList<Data> result;
        QList<bool> taken(items.size(), false);
        for (const Key &key : order) {
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (!taken.at(i) && items.at(i).key == key) {
                    taken[i] = true;
                    result.append(items.at(i));
                    break;
                }
            }
        }
        return result;
    }
};

}  // namespace kyv
