#include "base/mx852info2.h"

#include "base/datacategory.h"

namespace kyv::vyro::data {

const Mx852Info2 *mx852Info2()
{
    static const Mx852Info2 *const info = new Mx852Info2(nullptr);
    return info;
}

Mx852Info2::Mx852Info2(QObject *parent)
    : Mx852Info(parent)
{
    for (KeyboardDataCategoryInfo &info : m_categoryInfoList)
        if (info.category && info.category->psId() == PS::Patch)
            info.dataVersion = 2;
}

bool Mx852Info2::multiFunctionKeyExtended() const
{
    return true;
}

QPair<quint32, quint32> Mx852Info2::revisionRange() const
{
    // Starts right after the first range, so the two always meet without a gap.
    return {Mx852Info::revisionRange().second + 1, 99999};
}

}  // namespace kyv::vyro::data

#include "moc_mx852info2.cpp"
