/*
 * Keeps the process-wide SD-card command factory as an atomic pointer, null until one is set.
 */
#include "comm/sdcardcommandfactory.h"

#include <atomic>

namespace kyv::vyro::comm {

namespace {
std::atomic<const SdCardCommandFactory *> s_factory{nullptr};
}

SdCardCommandFactory::~SdCardCommandFactory() = default;

const SdCardCommandFactory *SdCardCommandFactory::instance()
{
    // Acquire pairs with the release store in setInstance, so a factory set on another thread is
    // seen fully built.
    return s_factory.load(std::memory_order_acquire);
}

void SdCardCommandFactory::setInstance(const SdCardCommandFactory *factory)
{
    s_factory.store(factory, std::memory_order_release);
}

}  // namespace kyv::vyro::comm
