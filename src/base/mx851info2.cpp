/*
 * Later firmware of the sibling model. Everything comes from Mx851Info except the empty-data
 * folder, a phrase limit of 8222, three features switched on and a revision range starting just
 * after Mx851Info's.
 */
#include "base/mx851info2.h"

namespace kyv::vyro::data {

const Mx851Info2 *mx851Info2()
{
    static const Mx851Info2 *const info = new Mx851Info2(nullptr);
    return info;
}

Mx851Info2::Mx851Info2(QObject *parent)
    : Mx851Info(parent)
{
}

QString Mx851Info2::emptyDataDirName() const
{
    // Gives "851u".
    return mxNumber() + QStringLiteral("u");
}

qint32 Mx851Info2::phraseAreaSizeLimit() const
{
    return 8222;
}

bool Mx851Info2::uimAccessAvailable() const
{
    return true;
}

bool Mx851Info2::zoneMidiOutExist() const
{
    return true;
}

bool Mx851Info2::syncVcExtended() const
{
    return true;
}

QPair<quint32, quint32> Mx851Info2::revisionRange() const
{
    return {Mx851Info::revisionRange().second + 1, 99999};
}

}  // namespace kyv::vyro::data

#include "moc_mx851info2.cpp"
