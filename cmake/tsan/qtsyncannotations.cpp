// Linked into every program of the ThreadSanitizer build (ZQ_TSAN) and nowhere else.
//
// Qt's locks live in libQt6Core, which is not instrumented. A plain QMutex announces
// itself to ThreadSanitizer from its inline lock() and unlock(), which are compiled into
// our code; a QRecursiveMutex and a QReadWriteLock are out-of-line and never seen, so
// every variable our code guards with them would be reported as racing. And a
// QWaitCondition gives its QMutex back and takes it again inside Qt, so the sanitizer
// would believe the waiting thread still holds it and report the next locker.
//
// The program's own calls into those out-of-line functions land here first (a
// definition in the executable wins over the shared library's), are forwarded to Qt
// unchanged, and tell ThreadSanitizer what they did. Waking and waiting themselves need
// nothing: Qt builds QWaitCondition on a pthread mutex and condition, which the
// sanitizer intercepts.
//
// A QThread runs detached and is never joined; QThread::wait() on a thread that has
// already ended only reads a flag under Qt's own lock, so the end of the thread's work
// would not be ordered before what the waiter does next (deleting the thread object,
// reading what the thread left).
//
// A queued call (a signal to an object of another thread, an invokeMethod) is handed
// over through Qt's event queue under Qt's own lock, so the arguments written by the
// sender would race with the slot reading them. Every emission and post from our code
// releases one shared token (before, and again after Qt copied the arguments), and
// every queued call handed to one of our objects takes it before the slot runs and
// gives it back after, when Qt drops its share of the call.
// One token for all queues orders more than Qt does (any emission before any later
// queued call), so a race between a sender and an unrelated receiver can be missed; a
// race inside one side, or on data shared without a signal, is still seen.
//
// A task handed to a thread pool (QtConcurrent::run) crosses the same way: starting it
// releases a second token, which the task takes when it first asks whether it was
// cancelled; its end reaches the watcher as a queued call-out.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QMutex>
#include <QReadWriteLock>
#include <QRecursiveMutex>
#include <QThread>
#include <QThreadPool>
#include <QVariant>
#include <QWaitCondition>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Looks up Qt's own definition of a symbol this file replaces.
template<typename Fn>
Fn qtSyncOriginal(const char *mangled)
{
    void *p = dlvsym(RTLD_NEXT, mangled, "Qt_6");
    if (!p)
        p = dlsym(RTLD_NEXT, mangled);
    if (!p) {
        std::fprintf(stderr, "qtsyncannotations: %s not found in Qt\n", mangled);
        std::abort();
    }
    return reinterpret_cast<Fn>(p);
}

}  // namespace

namespace zqtsan {
char queuedCallToken;
char pooledTaskToken;
}

// Member functions are forwarded as plain functions taking the object first, which is
// how the x86-64 and AArch64 ABIs pass `this`.

bool QRecursiveMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto real = qtSyncOriginal<bool (*)(QRecursiveMutex *, int)>("_ZN15QRecursiveMutex7tryLockEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QRecursiveMutex::unlock() noexcept
{
    static const auto real = qtSyncOriginal<void (*)(QRecursiveMutex *)>("_ZN15QRecursiveMutex6unlockEv");
    __tsan_release(this);
    real(this);
}

// A reader and a writer are told apart nowhere: treating every read lock as a full
// acquire and release only adds order between readers, which hides no race on data a
// writer changes.
void QReadWriteLock::lockForRead()
{
    static const auto real = qtSyncOriginal<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock11lockForReadEv");
    real(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForRead()
{
    static const auto real = qtSyncOriginal<bool (*)(QReadWriteLock *)>("_ZN14QReadWriteLock14tryLockForReadEv");
    const bool locked = real(this);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    static const auto real = qtSyncOriginal<bool (*)(QReadWriteLock *, int)>("_ZN14QReadWriteLock14tryLockForReadEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QReadWriteLock::lockForWrite()
{
    static const auto real = qtSyncOriginal<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock12lockForWriteEv");
    real(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForWrite()
{
    static const auto real = qtSyncOriginal<bool (*)(QReadWriteLock *)>("_ZN14QReadWriteLock15tryLockForWriteEv");
    const bool locked = real(this);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    static const auto real = qtSyncOriginal<bool (*)(QReadWriteLock *, int)>("_ZN14QReadWriteLock15tryLockForWriteEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QReadWriteLock::unlock()
{
    static const auto real = qtSyncOriginal<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock6unlockEv");
    __tsan_release(this);
    real(this);
}

// Qt gives the mutex back and takes it again inside, where it is not seen; told as the
// unlock and lock that QMutex's inline code would have announced.
bool QWaitCondition::wait(QMutex *lockedMutex, QDeadlineTimer deadline)
{
    static const auto real =
        qtSyncOriginal<bool (*)(QWaitCondition *, QMutex *, QDeadlineTimer)>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_mutex_pre_unlock(lockedMutex, 0);
    __tsan_mutex_post_unlock(lockedMutex, 0);
    const bool woken = real(this, lockedMutex, deadline);
    __tsan_mutex_pre_lock(lockedMutex, 0);
    __tsan_mutex_post_lock(lockedMutex, 0, 0);
    return woken;
}

bool QWaitCondition::wait(QMutex *lockedMutex, unsigned long time)
{
    static const auto real =
        qtSyncOriginal<bool (*)(QWaitCondition *, QMutex *, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_mutex_pre_unlock(lockedMutex, 0);
    __tsan_mutex_post_unlock(lockedMutex, 0);
    const bool woken = real(this, lockedMutex, time);
    __tsan_mutex_pre_lock(lockedMutex, 0);
    __tsan_mutex_post_lock(lockedMutex, 0, 0);
    return woken;
}

bool QWaitCondition::wait(QReadWriteLock *lockedReadWriteLock, QDeadlineTimer deadline)
{
    static const auto real = qtSyncOriginal<bool (*)(QWaitCondition *, QReadWriteLock *, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
    __tsan_release(lockedReadWriteLock);
    const bool woken = real(this, lockedReadWriteLock, deadline);
    __tsan_acquire(lockedReadWriteLock);
    return woken;
}

bool QWaitCondition::wait(QReadWriteLock *lockedReadWriteLock, unsigned long time)
{
    static const auto real = qtSyncOriginal<bool (*)(QWaitCondition *, QReadWriteLock *, unsigned long)>(
        "_ZN14QWaitCondition4waitEP14QReadWriteLockm");
    __tsan_release(lockedReadWriteLock);
    const bool woken = real(this, lockedReadWriteLock, time);
    __tsan_acquire(lockedReadWriteLock);
    return woken;
}

// The thread announces its end from its own finished() signal, emitted on it after its
// run() returned; a successful wait() takes that announcement.
void QThread::start(Priority priority)
{
    static const auto real = qtSyncOriginal<void (*)(QThread *, Priority)>("_ZN7QThread5startENS_8PriorityE");
    static const char *const hooked = "_zq_tsan_finish_hooked";
    if (!property(hooked).toBool()) {
        setProperty(hooked, true);
        QObject::connect(this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    real(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static const auto real = qtSyncOriginal<bool (*)(QThread *, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

void QMetaObject::activate(QObject *sender, int signal_index, void **argv)
{
    static const auto real = qtSyncOriginal<void (*)(QObject *, int, void **)>("_ZN11QMetaObject8activateEP7QObjectiPPv");
    __tsan_release(&zqtsan::queuedCallToken);
    real(sender, signal_index, argv);
    __tsan_release(&zqtsan::queuedCallToken);
}

void QMetaObject::activate(QObject *sender, const QMetaObject *m, int local_signal_index, void **argv)
{
    static const auto real = qtSyncOriginal<void (*)(QObject *, const QMetaObject *, int, void **)>(
        "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    __tsan_release(&zqtsan::queuedCallToken);
    real(sender, m, local_signal_index, argv);
    __tsan_release(&zqtsan::queuedCallToken);
}

void QMetaObject::activate(QObject *sender, int signalOffset, int local_signal_index, void **argv)
{
    static const auto real = qtSyncOriginal<void (*)(QObject *, int, int, void **)>("_ZN11QMetaObject8activateEP7QObjectiiPPv");
    __tsan_release(&zqtsan::queuedCallToken);
    real(sender, signalOffset, local_signal_index, argv);
    __tsan_release(&zqtsan::queuedCallToken);
}

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot, Qt::ConnectionType type, void *ret)
{
    static const auto real = qtSyncOriginal<bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    __tsan_release(&zqtsan::queuedCallToken);
    const bool invoked = real(object, slot, type, ret);
    __tsan_release(&zqtsan::queuedCallToken);
    return invoked;
}

void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    static const auto real = qtSyncOriginal<void (*)(QObject *, QEvent *, int)>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(&zqtsan::queuedCallToken);
    real(receiver, event, priority);
    __tsan_release(&zqtsan::queuedCallToken);
}

// Reached through the virtual tables of our own classes, which the executable links to
// these definitions.
bool QObject::event(QEvent *e)
{
    static const auto real = qtSyncOriginal<bool (*)(QObject *, QEvent *)>("_ZN7QObject5eventEP6QEvent");
    const bool queuedCall = e->type() == QEvent::MetaCall;
    if (queuedCall)
        __tsan_acquire(&zqtsan::queuedCallToken);
    const bool handled = real(this, e);
    if (queuedCall)
        __tsan_release(&zqtsan::queuedCallToken);
    return handled;
}

bool QThread::event(QEvent *e)
{
    static const auto real = qtSyncOriginal<bool (*)(QThread *, QEvent *)>("_ZN7QThread5eventEP6QEvent");
    const bool queuedCall = e->type() == QEvent::MetaCall;
    if (queuedCall)
        __tsan_acquire(&zqtsan::queuedCallToken);
    const bool handled = real(this, e);
    if (queuedCall)
        __tsan_release(&zqtsan::queuedCallToken);
    return handled;
}

void QThreadPool::start(QRunnable *runnable, int priority)
{
    static const auto real = qtSyncOriginal<void (*)(QThreadPool *, QRunnable *, int)>("_ZN11QThreadPool5startEP9QRunnablei");
    __tsan_release(&zqtsan::pooledTaskToken);
    real(this, runnable, priority);
}

bool QFutureInterfaceBase::isCanceled() const
{
    static const auto real = qtSyncOriginal<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase10isCanceledEv");
    __tsan_acquire(&zqtsan::pooledTaskToken);
    return real(this);
}

void QFutureInterfaceBase::reportFinished()
{
    static const auto real = qtSyncOriginal<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    __tsan_release(&zqtsan::queuedCallToken);
    real(this);
    __tsan_release(&zqtsan::queuedCallToken);
}

bool QFutureWatcherBase::event(QEvent *e)
{
    static const auto real = qtSyncOriginal<bool (*)(QFutureWatcherBase *, QEvent *)>("_ZN18QFutureWatcherBase5eventEP6QEvent");
    __tsan_acquire(&zqtsan::queuedCallToken);
    const bool handled = real(this, e);
    __tsan_release(&zqtsan::queuedCallToken);
    return handled;
}
