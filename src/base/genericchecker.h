#pragma once

#include <QObject>
#include <QVariant>

#include <atomic>

namespace kyv::vyro::etc {

// A yes-or-no check that a long operation asks before it goes on. execute() receives a
// description of the item about to be touched and answers true to go on. A checker
// that waits (for the user, say) emits waitRequired() while it waits, so that the
// caller can keep its connection alive.
class GenericChecker : public QObject
{
    Q_OBJECT

public:
    explicit GenericChecker(QObject *parent = nullptr);

    virtual bool execute(QVariant item) = 0;
    // As execute(), for a caller that may be canceled meanwhile: a checker that waits
    // gives up, answering false, soon after `stop` becomes true (a worker being shut
    // down must not wait for an answer). By default: false when already stopped.
    virtual bool executeUnlessStopped(QVariant item, const std::atomic<bool> &stop);

signals:
    void waitRequired();
};

}  // namespace kyv::vyro::etc
