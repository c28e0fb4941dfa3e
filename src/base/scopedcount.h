#pragma once

#include <QPointer>

namespace kyv::vyro::etc {

// Takes one count of a QObject's counted switch (a lock, a suppression) for a scope and
// gives it back on every way out, a thrown exception included. A null target is left
// alone, and so is one destroyed inside the scope.
template<typename Target, void (Target::*Take)(), void (Target::*Give)()> class ScopedCount
{
public:
    explicit ScopedCount(Target *target)
        : m_target(target)
    {
        if (m_target)
            (m_target.data()->*Take)();
    }
    ~ScopedCount()
    {
        if (m_target)
            (m_target.data()->*Give)();
    }
    ScopedCount(const ScopedCount &) = delete;
    ScopedCount &operator=(const ScopedCount &) = delete;

private:
    QPointer<Target> m_target;
};

// Marks a scope as running in a flag (a re-entrance mark): sets it on construction and
// gives it back the state it found on every way out, a thrown exception included, so a
// mark taken inside another's scope leaves the outer mark standing. With `on` false it
// leaves the flag alone.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool &flag, bool on = true)
        : m_flag(on ? &flag : nullptr)
        , m_previous(flag)
    {
        if (m_flag)
            *m_flag = true;
    }
    ~ScopedFlag()
    {
        if (m_flag)
            *m_flag = m_previous;
    }
    ScopedFlag(const ScopedFlag &) = delete;
    ScopedFlag &operator=(const ScopedFlag &) = delete;

private:
    bool *m_flag;
    bool m_previous;
};

}  // namespace kyv::vyro::etc
