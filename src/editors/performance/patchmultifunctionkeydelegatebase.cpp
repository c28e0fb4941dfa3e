#include "editors/performance/patchmultifunctionkeydelegatebase.h"

#include "catalogue/psids.h"
#include "editors/performance/patchmultifunctionkeydelegatedata.h"
#include "editors/performance/patchmultifunctionkeytargets.h"
#include "psdata/psdatacontainer.h"

#include <climits>

namespace kyv::ted::gui {

PatchMultiFunctionKeyDelegateBase::PatchMultiFunctionKeyDelegateBase()
{
    PatchMultiFunctionKeyDelegateData::setup();
}

QStringList PatchMultiFunctionKeyDelegateBase::getStringList()
{
    return PatchMultiFunctionKeyDelegateData::stringList(m_currentTarget, id());
}

QList<unsigned int> PatchMultiFunctionKeyDelegateBase::getPsValueList()
{
    return PatchMultiFunctionKeyDelegateData::valueList(m_currentTarget, id());
}

void PatchMultiFunctionKeyDelegateBase::setMode(const kyv::ted::data::PsDataContainer *container,
                                                QVector<unsigned short> blocks, int index)
{
    const int previousTarget = m_currentTarget;
    if (!container) {
        m_currentTarget = PatchMultiFunctionKeyTargets::None;
        m_zoneFlag = false;
        return;
    }
    const uint element = uint(qMax(index, 0));
    // A raw value past the signed range reads as a target the tables do not know.
    m_currentTarget = int(qMin(container->getDataAsPsValue(PsId::Patch::EtcMultifunckeyKeysettingTarget, blocks, element),
                               uint(INT_MAX)));
    if (m_currentTarget != PatchMultiFunctionKeyTargets::Tone) {
        m_zoneFlag = false;
        return;
    }
    // Reading the zone converts it, which sets the mode of the zone's own delegate: when
    // that is this one (or the zone is not stored and its default is asked), the inner
    // call only needs the target.
    if (m_readingZone)
        return;
    m_readingZone = true;
    const QString zoneKey = container->getKey(PsId::Patch::EtcMultifunckeyKeysettingIndex1, blocks, element);
    const QString zone = container->getData(zoneKey);
    if (m_currentTarget != previousTarget || zone != m_lastIndex1String) {
        m_lastIndex1String = zone;
        m_zoneFlag = container->stringToPsValue(zone, zoneKey) != 0;
    }
    m_readingZone = false;
}

unsigned int PatchMultiFunctionKeyDelegateBase::specialDefaultValue()
{
    unsigned int value = PatchMultiFunctionKeyDelegateData::defaultValue(m_currentTarget, id());
    if (id() == 1 && m_zoneFlag)
        value += PatchMultiFunctionKeyDelegateData::ZoneDefaultToneOffset;
    return value;
}

}  // namespace kyv::ted::gui
