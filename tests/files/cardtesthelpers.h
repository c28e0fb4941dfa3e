#pragma once

#include "files/sdaudiofileattribute.h"

#include <QFileInfo>
#include <QStringList>

namespace zqtest {

// Records what the card files' protection backend is asked to do, in order, and keeps
// the files writable, so that removals succeed.
class RecordingBackend : public kyv::vyro::etc::SdAudioFileAttribute::Backend
{
public:
    QStringList calls;
    void detach(const QString &path) override { calls << QStringLiteral("detach ") + QFileInfo(path).fileName(); }
    void attach(const QString &path) override { calls << QStringLiteral("attach ") + QFileInfo(path).fileName(); }
};

}  // namespace zqtest
