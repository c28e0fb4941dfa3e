#pragma once

// How long a window leaves the window manager's "are you alive" question (_NET_WM_PING)
// unanswered while the program works, on a real X display (run under `xvfb-run -a`, with a
// window manager for figures that match a desktop). A probe, an X client of its own on a
// thread of its own, sends the ping to one top-level window every 2 ms and notes when
// each answer comes back; the program answers it from its handling of the window
// system's events, as it answers a window manager.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

namespace benchping {

using Clock = std::chrono::steady_clock;

inline xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Pings one top-level window every 2 ms from its own X connection and keeps the longest
// time a ping waited for its answer (a ping still unanswered when the probe stops counts
// until then). The answer goes to the root window, whose structure events the probe
// listens to.
class PingProbe
{
public:
    explicit PingProbe(xcb_window_t target) : m_target(target)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_protocols = internAtom(m_connection, "WM_PROTOCOLS");
        m_ping = internAtom(m_connection, "_NET_WM_PING");
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_thread = std::thread([this] { run(); });
    }
    ~PingProbe()
    {
        m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_connection);
    }
    bool isConnected() const { return m_thread.joinable(); }

    void start()
    {
        m_longestUs = 0;
        m_pinging = true;
    }
    // Stops pinging; the longest wait in ms.
    double stop()
    {
        m_pinging = false;
        const int stop = ++m_stops;
        while (m_stopsTaken.load() != stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_longestUs / 1000.0;
    }

private:
    void run()
    {
        std::map<uint32_t, Clock::time_point> waiting;
        uint32_t sequence = 1;
        Clock::time_point nextPing = Clock::now();
        while (!m_quit) {
            const Clock::time_point now = Clock::now();
            const auto waited = [&](Clock::time_point since) {
                return qint64(std::chrono::duration_cast<std::chrono::microseconds>(now - since).count());
            };
            if (!m_pinging) {
                for (const auto &item : waiting)
                    m_longestUs = std::max<qint64>(m_longestUs, waited(item.second));
                waiting.clear();
                m_stopsTaken = m_stops.load();
            } else {
                if (now >= nextPing) {
                    xcb_client_message_event_t ping{};
                    ping.response_type = XCB_CLIENT_MESSAGE;
                    ping.format = 32;
                    ping.window = m_target;
                    ping.type = m_protocols;
                    ping.data.data32[0] = m_ping;
                    ping.data.data32[1] = sequence;
                    ping.data.data32[2] = m_target;
                    xcb_send_event(m_connection, 0, m_target, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char *>(&ping));
                    xcb_flush(m_connection);
                    waiting[sequence++] = now;
                    nextPing = now + std::chrono::milliseconds(2);
                }
            }
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto *answer = reinterpret_cast<const xcb_client_message_event_t *>(event);
                    if (answer->type == m_protocols && answer->data.data32[0] == m_ping) {
                        const auto found = waiting.find(answer->data.data32[1]);
                        if (found != waiting.end()) {
                            m_longestUs = std::max<qint64>(m_longestUs, waited(found->second));
                            waiting.erase(found);
                        }
                    }
                }
                std::free(event);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_target = 0;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_ping = XCB_ATOM_NONE;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_pinging{false};
    // stop() counts its calls; the probe thread notes each once it has counted the pings
    // still unanswered.
    std::atomic<int> m_stops{0};
    std::atomic<int> m_stopsTaken{0};
    std::atomic<qint64> m_longestUs{0};
};

inline void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs `action` with the probe pinging, and lets late answers come in; the longest wait.
inline double pinged(PingProbe &probe, const std::function<void()> &action)
{
    probe.start();
    settle(30);
    action();
    settle(100);
    return probe.stop();
}

}  // namespace benchping
