/*
 * A GenericChecker whose execute ignores its item and answers true on every call.
 */
#include "base/alwaysyeschecker.h"

namespace kyv::vyro::etc {

AlwaysYesChecker::AlwaysYesChecker(QObject *parent)
    : GenericChecker(parent)
{
}

bool AlwaysYesChecker::execute(QVariant)
{
    return true;
}

}  // namespace kyv::vyro::etc

#include "moc_alwaysyeschecker.cpp"
