#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <utility>

namespace kyv::ped::gui {

// The calls of the links into one tab (or tone page) of the Parameter Edit page. The
// links are connected when the mode is set up; until the tab is built its calls are
// kept, the latest of each key only, in the order of those latest calls, and made when
// the tab is built, so the built tab holds what a tab built at once would hold.
class LateLinkQueue
{
public:
    // Makes `call` now when the target is built, or keeps it for then.
    void call(const QString &key, std::function<void()> call)
    {
        if (m_open) {
            call();
            return;
        }
        m_calls.removeIf(
            [&key](const QPair<QString, std::function<void()>> &kept) { return kept.first == key; });
        m_calls.append({key, std::move(call)});
    }
    // The target is built: the kept calls are made, in order, and later calls at once.
    void open()
    {
        m_open = true;
        const QList<QPair<QString, std::function<void()>>> calls = std::exchange(m_calls, {});
        for (const auto &kept : calls)
            kept.second();
    }
    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
    QList<QPair<QString, std::function<void()>>> m_calls;
};

}  // namespace kyv::ped::gui
