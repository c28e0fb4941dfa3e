#pragma once

#include "comm/keyboardcommunicatorted.h"
#include "midi/sim/simbackend.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace zqtest {

// The simulated keyboard behind the process's one communicator. Installed before the
// communicator is first created, so every container's sends reach it.
inline std::shared_ptr<kyv::vyro::midi::sim::SimKeyboard> simKeyboard()
{
    static const std::shared_ptr<kyv::vyro::midi::sim::SimBackend> backend =
        kyv::vyro::midi::sim::SimBackend::installDefault();
    static const bool connected = kyv::ted::comm::KeyboardCommunicatorTed::instance()->isConnected();
    (void)connected;
    return backend->keyboard();
}

// Restores the process-wide display-string table and editor settings after a test, so
// lists that a test installs do not leak into the next one.
class StringTableGuard
{
public:
    StringTableGuard()
        : m_settings(QString(), false)
        , m_previous(kyv::ted::data::Settings::s_current)
    {
        kyv::ted::data::Settings::s_current = &m_settings;
        kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
    }
    ~StringTableGuard()
    {
        kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
        kyv::ted::data::Settings::s_current = m_previous;
    }

private:
    kyv::ted::data::Settings m_settings;
    kyv::ted::data::Settings *m_previous;
};

}  // namespace zqtest
