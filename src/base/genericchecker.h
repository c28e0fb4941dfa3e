#pragma once

#include <QObject>
#include <QVariant>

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

signals:
    void waitRequired();
};

}  // namespace kyv::vyro::etc
