#pragma once

#include "base/keyboardinfo.h"

namespace zqtest {

// Restores the process-wide current model when the test (or scope) ends, however it
// ends; optionally makes `model` current meanwhile. Part of every test's clean slate:
// a test that changes the model must not leave it to the next one.
class CurrentModelGuard
{
public:
    CurrentModelGuard()
        : m_previous(kyv::vyro::data::KeyboardInfo::sm_nowKeyboard.isSet()
                         ? kyv::vyro::data::KeyboardInfo::sm_nowKeyboard.get()
                         : nullptr)
    {
    }
    explicit CurrentModelGuard(const kyv::vyro::data::KeyboardInfo *model) : CurrentModelGuard()
    {
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = model;
    }
    ~CurrentModelGuard() { kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = m_previous; }
    CurrentModelGuard(const CurrentModelGuard &) = delete;
    CurrentModelGuard &operator=(const CurrentModelGuard &) = delete;

private:
    const kyv::vyro::data::KeyboardInfo *m_previous;
};

}  // namespace zqtest
