#pragma once

// A full disk, made without one: while a FileSizeLimit lives, no file of this process
// grows past `bytes`. A write that would is cut there and the next one fails with EFBIG
// (the SIGXFSZ that would kill the process is ignored meanwhile), which is what a write
// meets on a disk that fills up part-way. Files already larger are left as they are; only
// growing them fails. Keep the guard's scope to the write under test: the limit holds for
// every thread of the process.

#include <csignal>
#include <sys/resource.h>

namespace zqtest {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_signalSaved = ::sigaction(SIGXFSZ, &ignore, &m_signal) == 0;
        m_limitSaved = ::getrlimit(RLIMIT_FSIZE, &m_limit) == 0;
        struct rlimit lowered = m_limit;
        lowered.rlim_cur = bytes;
        m_applied = m_limitSaved && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_limitSaved)
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
        if (m_signalSaved)
            ::sigaction(SIGXFSZ, &m_signal, nullptr);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit holds (the test should assert it).
    bool applied() const { return m_applied; }

private:
    struct rlimit m_limit {};
    struct sigaction m_signal {};
    bool m_limitSaved = false;
    bool m_signalSaved = false;
    bool m_applied = false;
};

}  // namespace zqtest
