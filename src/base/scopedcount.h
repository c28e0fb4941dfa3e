#pragma once

#include <QPointer>

namespace kyv::vyro::etc {

// Takes one count of a QObject's counted switch (a lock, a suppression) for a scope and
// gives it back on every way out, a thrown exception included. A null target is left
// alone, and so is one destroyed inside the scope.
template<typename Target, void (Target::*Take)(), void (Target::*Give)()>
class ScopedCount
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

}  // namespace kyv::vyro::etc
