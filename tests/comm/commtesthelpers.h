#pragma once

#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace zqtest {

// Waits (up to `ms`) for a condition that another thread makes true.
inline bool eventually(const std::function<bool()> &condition, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

}  // namespace zqtest
