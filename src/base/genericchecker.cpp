/*
 * Supplies the default cancelable check: a `stop` that is already set answers false without
 * calling execute(); otherwise execute() decides.
 */
#include "base/genericchecker.h"

namespace kyv::vyro::etc {

GenericChecker::GenericChecker(QObject *parent)
    : QObject(parent)
{
}

bool GenericChecker::executeUnlessStopped(QVariant item, const std::atomic<bool> &stop)
{
    return !stop.load() && execute(std::move(item));
}

}  // namespace kyv::vyro::etc

#include "moc_genericchecker.cpp"
