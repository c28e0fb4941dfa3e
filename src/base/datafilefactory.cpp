/*
 * One process-wide atomic pointer holds the factory; the release store in setInstance pairs with
 * the acquire load in instance, so a reader sees the factory fully built.
 */
#include "base/datafilefactory.h"

#include <atomic>

namespace kyv::vyro::data {

namespace {
std::atomic<const DataFileFactory *> s_factory{nullptr};
}

DataFileFactory::~DataFileFactory() = default;

const DataFileFactory *DataFileFactory::instance()
{
    return s_factory.load(std::memory_order_acquire);
}

void DataFileFactory::setInstance(const DataFileFactory *factory)
{
    s_factory.store(factory, std::memory_order_release);
}

}  // namespace kyv::vyro::data
