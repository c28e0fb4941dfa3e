#pragma once

#include <QObject>

namespace kyv::ted::gui {

// The kind of a split point.
namespace SplitPointType {
Q_NAMESPACE
enum E { Start = 0, Loop = 1, End = 2 };
Q_ENUM_NS(E)
}  // namespace SplitPointType

}  // namespace kyv::ted::gui
