#pragma once

#include "toneeditor/tools/heavyprocessmessenger.h"

#include <QString>

#include <atomic>
#include <functional>

namespace kyv::ted::gui {

// Work that an editor window runs beside itself (a transfer, a generator): it reports its
// progress on the messenger and stops before its next step once `canceled` is true.
using BesideWork =
    std::function<void(kyv::ted::data::HeavyProcessMessenger &messenger, const std::atomic<bool> &canceled)>;

// Runs `work` to its end under `subject`, offering a Cancel when `cancelable`. False, with
// the work not run, when other work runs beside the window already. The window runs it on
// a thread of its own with its progress window.
using BesideRunner = std::function<bool(const QString &subject, bool cancelable, const BesideWork &work)>;

// Runs the work at once on this thread, with nothing to cancel it.
inline bool runBesideHere(const QString &, bool, const BesideWork &work)
{
    kyv::ted::data::HeavyProcessMessenger messenger;
    const std::atomic<bool> canceled{false};
    work(messenger, canceled);
    return true;
}

}  // namespace kyv::ted::gui
