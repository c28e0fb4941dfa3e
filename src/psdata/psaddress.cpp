/*
 * Builds a parameter address's two container keys from the parameter's name, block numbers and
 * element index. The constructor resolves the name once, and each setter that changes the block or
 * the element rebuilds both keys through makeKeys, so the keys follow every change.
 */
#include "psdata/psaddress.h"

#include "psdata/psdatacontainer.h"

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

PsAddress::PsAddress(Category category, uint id, BlockNumber block, uint index)
    : m_category(category)
    , m_id(id)
    , m_block(std::move(block))
    , m_index(index)
    , m_name(PS::PsUtility::idToString(category, id))
    , m_valid(true)
{
    // Exact only when the id has a non-empty name and that name parses back to this same id; an id
    // whose name parses to another id fails the second test.
    m_exact = !m_name.isEmpty() && PS::PsUtility::stringToId(category, m_name) == id;
    makeKeys();
}

void PsAddress::setBlock(BlockNumber block)
{
    m_block = std::move(block);
    makeKeys();
}

void PsAddress::setIndex(uint index)
{
    m_index = index;
    makeKeys();
}

void PsAddress::makeKeys()
{
    // Spelled as PsDataContainer::getKey spells it.
    m_keyWithoutBlock = m_name;
    m_keyWithoutBlock += QLatin1Char('|');
    m_keyWithoutBlock += QString::number(m_index);
    m_key = PsDataContainer::blockToString(m_block);
    m_key += QLatin1Char('|');
    m_key += m_keyWithoutBlock;
}

}  // namespace kyv::ted::data
