#pragma once

#include <QString>

namespace kyv::ted::gui {

// The folder of one run's unsaved-edit buffers, in the temporary folder. A run that is
// killed cannot remove its buffers; the next start removes the folders of runs that
// ended. A run holds a lock on its folder for as long as it lives (the system drops the
// lock when the process ends, however it ends), so a folder whose lock is free belongs
// to no running instance.
class UnsavedBufferFolder
{
public:
    // Makes and locks a new run folder under `root`; path() is empty when it cannot.
    explicit UnsavedBufferFolder(const QString &root);
    // Removes the folder with whatever buffers are left in it.
    ~UnsavedBufferFolder();
    UnsavedBufferFolder(const UnsavedBufferFolder &) = delete;
    UnsavedBufferFolder &operator=(const UnsavedBufferFolder &) = delete;

    QString path() const { return m_path; }

    // This run's folder, in the system's temporary folder, made on first use.
    static UnsavedBufferFolder &current();
    // The template for a new buffer file of this run: in current() when it could be made.
    static QString fileTemplate();
    // Removes the run folders under `root` whose run has ended; a folder whose lock is
    // held, or that a starting run has only just made, stays. Returns how many went.
    static int removeStale(const QString &root);

private:
    QString m_path;
    int m_lock = -1;
};

}  // namespace kyv::ted::gui
