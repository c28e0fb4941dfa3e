#pragma once

#include <QtGlobal>

namespace kyv::ted::gui {

// Whether a listed set has edits that are kept only in the window's unsaved buffer.
// 0 plain, 1 modified; any other value counts as modified.
struct PsFileState {
    enum : quint8 { Plain = 0, Modified = 1 };

    PsFileState() = default;
    PsFileState(quint8 modified)
        : m_modified(modified)
    { }

    bool isModified() const { return m_modified != 0; }

    quint8 m_modified = 0;
};

}  // namespace kyv::ted::gui
