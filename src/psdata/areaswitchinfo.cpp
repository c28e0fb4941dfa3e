/*
 * Supplies the selection parameter's default place (no block numbers, data index 0) and no special
 * switch way, and reads the keyboard's current selection through the editor communicator's
 * blocking parameter request.
 */
#include "psdata/areaswitchinfo.h"

#include "comm/keyboardcommunicatorted.h"

namespace kyv::vyro::data {

AreaSwitchInfo::AreaSwitchInfo(QObject *parent)
    : QObject(parent)
{
}

AreaSwitchInfo::~AreaSwitchInfo() = default;

QVector<unsigned short> AreaSwitchInfo::psBlock() const
{
    return {};
}

unsigned short AreaSwitchInfo::psIndex() const
{
    return 0;
}

bool AreaSwitchInfo::isSpecialWay() const
{
    return false;
}

void AreaSwitchInfo::exeSpecialWay(unsigned int) const
{
}

int AreaSwitchInfo::getCurrentAreaFromKeyboard() const
{
    bool ok = false;
    const unsigned int value = ted::comm::KeyboardCommunicatorTed::instance()->receiveParameter(
        category(), psId(), 0, 0, {}, sysex::PS::User, &ok);
    // The flag starts false, so unless the receive call reports success the result is -1.
    return ok ? int(value) : -1;
}

}  // namespace kyv::vyro::data

#include "moc_areaswitchinfo.cpp"
