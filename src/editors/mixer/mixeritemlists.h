#pragma once

namespace kyv::ted::gui {

// The mixer shows performance parameters whose lists (tone numbers, auto level) the
// performance page installs. A mixer built before that page, or without it, installs
// them itself; lists already there (such as the publishing page's tone numbers) stay.
void installMixerItemListsIfMissing();

}  // namespace kyv::ted::gui
