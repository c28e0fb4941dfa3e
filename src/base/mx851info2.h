#pragma once

#include "base/mx851info.h"

namespace kyv::vyro::data {

// The sibling model from revision 24744 on. Nothing in the program creates it.
class Mx851Info2 : public Mx851Info
{
    Q_OBJECT

public:
    explicit Mx851Info2(QObject *parent = nullptr);

    QString emptyDataDirName() const override;
    qint32 phraseAreaSizeLimit() const override;
    bool uimAccessAvailable() const override;
    bool zoneMidiOutExist() const override;
    bool syncVcExtended() const override;
    QPair<quint32, quint32> revisionRange() const override;
};

const Mx851Info2 *mx851Info2();

}  // namespace kyv::vyro::data
