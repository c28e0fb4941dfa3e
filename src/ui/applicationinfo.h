#pragma once

#include <QString>

namespace kyv::vyro::gui {

// What the windows tell the user about the program itself.
inline const QString APPLICATION_DISPLAY_NAME = QStringLiteral("VALKO Brenvo for ZQ-M4");
inline const QString APPLICATION_VERSION = QStringLiteral("1.2.2");

}  // namespace kyv::vyro::gui
