#include "base/genericchecker.h"

namespace kyv::vyro::etc {

GenericChecker::GenericChecker(QObject *parent)
    : QObject(parent)
{
}

}  // namespace kyv::vyro::etc
