#pragma once

#include "currentmodelguard.h"

#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace zqtest {

// Restores the process-wide state a test may change (the display-string table, the
// editor settings, the containers' special attributes, the current model) when it ends, however it ends,
// so no test sees what an earlier one left behind.
class ProcessStateGuard
{
public:
    ProcessStateGuard()
        : m_settings(QString(), false)
        , m_previous(kyv::ted::data::Settings::s_current)
        , m_specialAttributes(kyv::ted::data::PsDataContainer::specialAttributes())
    {
        kyv::ted::data::Settings::s_current = &m_settings;
        kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
    }
    ~ProcessStateGuard()
    {
        kyv::ted::data::PsItemStringTable::s_instance = kyv::ted::data::PsItemStringTable();
        kyv::ted::data::Settings::s_current = m_previous;
        kyv::ted::data::PsDataContainer::setSpecialAttributes(m_specialAttributes);
    }
    ProcessStateGuard(const ProcessStateGuard &) = delete;
    ProcessStateGuard &operator=(const ProcessStateGuard &) = delete;

private:
    CurrentModelGuard m_model;
    kyv::ted::data::Settings m_settings;
    kyv::ted::data::Settings *m_previous;
    QHash<QString, kyv::ted::data::PsDataContainer::ParameterAttrib> m_specialAttributes;
};

}  // namespace zqtest
