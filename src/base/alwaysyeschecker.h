#pragma once

#include "base/genericchecker.h"

namespace kyv::vyro::etc {

// The check that always agrees; stateless, so any thread may call it.
class AlwaysYesChecker : public GenericChecker
{
    Q_OBJECT

public:
    explicit AlwaysYesChecker(QObject *parent = nullptr);

    bool execute(QVariant item) override;
};

}  // namespace kyv::vyro::etc
