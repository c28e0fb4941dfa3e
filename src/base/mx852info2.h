#pragma once

#include "base/mx852info.h"

namespace kyv::vyro::data {

// The supported model from firmware revision 26242 on: performance data version 2 and
// the extended multi-function key.
class Mx852Info2 : public Mx852Info
{
    Q_OBJECT

public:
    explicit Mx852Info2(QObject *parent = nullptr);

    bool multiFunctionKeyExtended() const override;
    QPair<quint32, quint32> revisionRange() const override;
};

const Mx852Info2 *mx852Info2();

}  // namespace kyv::vyro::data
