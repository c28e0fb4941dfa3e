#pragma once

#include <QString>

namespace kyv::vyro::data {

// One user area of the modelled keyboard.
struct KeyboardAreaData
{
    KeyboardAreaData() = default;
    KeyboardAreaData(bool exists, const QString &name, int size)
        : m_exists(exists), m_name(name), m_size(size)
    {
    }

    bool m_exists = false;
    QString m_name;
    int m_size = 0;

    friend bool operator==(const KeyboardAreaData &, const KeyboardAreaData &) = default;
};

}  // namespace kyv::vyro::data
