#pragma once

#include <atomic>

namespace kyv::vyro::data {

class KeyboardInfo;

// The process-wide current model (KeyboardInfo::sm_nowKeyboard). It behaves as a pointer
// to the description of the keyboard that is connected or was connected last; until one
// is set (or after nullptr is set) it answers the first description of
// KeyboardInfo::keyboardInfoList(), so readers never see null. The main window writes it,
// any thread may read it.
class CurrentKeyboardInfo
{
public:
    constexpr CurrentKeyboardInfo() = default;
    CurrentKeyboardInfo(const CurrentKeyboardInfo &) = delete;
    CurrentKeyboardInfo &operator=(const CurrentKeyboardInfo &) = delete;

    CurrentKeyboardInfo &operator=(const KeyboardInfo *info)
    {
        m_info.store(info, std::memory_order_release);
        return *this;
    }

    const KeyboardInfo *get() const;
    const KeyboardInfo *operator->() const { return get(); }
    operator const KeyboardInfo *() const { return get(); }

    // Whether a description has been set (false while the default answers).
    bool isSet() const { return m_info.load(std::memory_order_acquire) != nullptr; }

private:
    std::atomic<const KeyboardInfo *> m_info{nullptr};
};

}  // namespace kyv::vyro::data
