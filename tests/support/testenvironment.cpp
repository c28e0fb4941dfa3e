/*
 * Gives the test process a home of its own. isolateUserFolders creates one temporary folder, held
 * for the whole process by a function-local static, makes the HOME and XDG folders under it and
 * points the environment at them. fakeHome returns that folder's path, or an empty string before
 * the first call.
 */
#include "testenvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace zqtest {

namespace {
std::unique_ptr<QTemporaryDir> &homeDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
}  // namespace

void isolateUserFolders()
{
    auto &dir = homeDir();
    // A second call keeps the first folder and its environment.
    if (dir)
        return;
    dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zqtest-home-XXXXXX"));
    const QString home = dir->path();
    const struct { const char *name; const char *sub; } vars[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_STATE_HOME", "/.local/state"},
        {"XDG_RUNTIME_DIR", "/.runtime"},
    };
    for (const auto &v : vars) {
        const QString path = home + QLatin1String(v.sub);
        QDir().mkpath(path);
        setenv(v.name, path.toLocal8Bit().constData(), 1);
    }
    // The runtime folder is made owner-only, as the XDG base directory rules ask of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(home + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString fakeHome()
{
    return homeDir() ? homeDir()->path() : QString();
}

}  // namespace zqtest
