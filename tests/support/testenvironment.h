#pragma once

#include <QString>

namespace zqtest {

// Points HOME and the XDG folders of this process at a fresh temporary folder, so
// settings, caches and the Trash of a test never touch the real user's. Called by the
// test main before the Qt application object exists.
void isolateUserFolders();

// The temporary folder that stands in for HOME during this test process.
QString fakeHome();

}  // namespace zqtest
