#pragma once

#include "catalogue/psutility.h"

#include <QString>
#include <QVector>

namespace kyv::ted::data {

// One value of a parameter set in typed form: the parameter, its block numbers and its
// element index. The key the container files the value under ("b0:b1|NAME|index") is
// made once, with the address, so that reading, storing, sending and undoing a bound
// value names no parameter and parses no key.
class PsAddress
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using BlockNumber = QVector<unsigned short>;

    PsAddress() = default;
    PsAddress(Category category, uint id, BlockNumber block, uint index);

    // False for an address never made.
    bool isValid() const { return m_valid; }
    Category category() const { return m_category; }
    uint id() const { return m_id; }
    const BlockNumber &block() const { return m_block; }
    uint index() const { return m_index; }
    // The container's key of the value.
    const QString &key() const { return m_key; }
    // The key without its block numbers ("NAME|index"): the same element of the same
    // parameter in every block.
    const QString &keyWithoutBlock() const { return m_keyWithoutBlock; }
    // Whether the key reads back as this address. It does not for an id the category
    // has no name for, nor for one that shares its name with another id: those are
    // filed under a key that reads back as another id, and are stored and read through
    // the key, as the key says.
    bool isExact() const { return m_exact; }

    // Another block or element of the same parameter; the keys are made anew.
    void setBlock(BlockNumber block);
    void setIndex(uint index);

private:
    void makeKeys();

    Category m_category = kyv::vyro::sysex::PS::System;
    uint m_id = 0;
    BlockNumber m_block;
    uint m_index = 0;
    QString m_name;
    QString m_key;
    QString m_keyWithoutBlock;
    bool m_valid = false;
    bool m_exact = false;
};

}  // namespace kyv::ted::data
