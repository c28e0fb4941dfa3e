/*
 * Keeps the canceled flag that a long operation polls; emitCancel() sets it before signalling, so
 * receivers already find it set.
 */
#include "toneeditor/tools/heavyprocessmessenger.h"

namespace kyv::ted::data {

HeavyProcessMessenger::HeavyProcessMessenger(QObject *parent)
    : QObject(parent)
{
    initialize();
}

void HeavyProcessMessenger::initialize()
{
    m_canceled.store(false);
}

void HeavyProcessMessenger::emitCancel()
{
    m_canceled.store(true);
    emit cancelSignal();
}

}  // namespace kyv::ted::data

#include "moc_heavyprocessmessenger.cpp"
