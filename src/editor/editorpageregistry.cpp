/*
 * Holds the list of editor page and unit makers that every registration appends to, behind one
 * mutex, so additions from static initialisers and later reads of the whole list do not
 * interleave.
 */
#include "editor/editorpageregistry.h"

#include <QMutex>
#include <QMutexLocker>

namespace kyv::ted::gui {

namespace {

// Function-local, so registrations from other files' static initialisers find it built.
QList<EditorPageRegistry::Entry> &editorPageRegistryEntries()
{
    static QList<EditorPageRegistry::Entry> entries;
    return entries;
}

// Function-local for the same reason as the list: a registration running before this file's
// statics are set up still gets a built mutex.
QMutex &editorPageRegistryMutex()
{
    static QMutex mutex;
    return mutex;
}

}  // namespace

bool EditorPageRegistry::add(const QString &className, Maker make, const QString &pageClassName)
{
    QMutexLocker locker(&editorPageRegistryMutex());
    // Entries keep registration order; a class registered twice is listed twice.
    editorPageRegistryEntries().append({className, std::move(make), pageClassName});
    return true;
}

QList<EditorPageRegistry::Entry> EditorPageRegistry::entries()
{
    QMutexLocker locker(&editorPageRegistryMutex());
    // Returns a copy taken under the lock, so callers walk it without holding the mutex.
    return editorPageRegistryEntries();
}

}  // namespace kyv::ted::gui
