/*
 * Shows the package file and folder choosers. Each public call names its kind and title, and ask()
 * hands them to the installed chooser when one is set, else to Qt's static QFileDialog functions.
 */
#include "ui/packagesavepanel.h"

#include <QFileDialog>
#include <QMutex>

namespace kyv::vyro::gui {

namespace {

QMutex s_mutex;
PackageSavePanel::Chooser s_chooser;

QString askWithQt(PackageSavePanel::Kind kind, const QString &title, const QString &start)
{
    // The package filter applies to both file kinds; the folder chooser takes none.
    const QString filter = QStringLiteral("Package File (*.ZPK *.zpk)");
    switch (kind) {
    case PackageSavePanel::Kind::SaveFile:
        return QFileDialog::getSaveFileName(nullptr, title, start, filter);
    case PackageSavePanel::Kind::OpenFile:
        return QFileDialog::getOpenFileName(nullptr, title, start, filter);
    case PackageSavePanel::Kind::OpenDirectory:
        return QFileDialog::getExistingDirectory(nullptr, title, start, QFileDialog::ShowDirsOnly);
    }
    // Reached only by a Kind value outside the enum, and answered like a cancel.
    return QString();
}

QString ask(PackageSavePanel::Kind kind, const QString &title, const QString &start)
{
    // Copied under the lock and called after the lock is released, so a chooser can call
    // setChooser itself without deadlocking on the non-recursive mutex.
    PackageSavePanel::Chooser chooser;
    {
        QMutexLocker lock(&s_mutex);
        chooser = s_chooser;
    }
    return chooser ? chooser(kind, title, start) : askWithQt(kind, title, start);
}

}  // namespace

QString PackageSavePanel::execute(const QString &path)
{
    return ask(Kind::SaveFile, QStringLiteral("Save Package File"), path);
}

QString PackageSavePanel::executeOpenFile(const QString &dir)
{
    return ask(Kind::OpenFile, QStringLiteral("Open Package File(Test)"), dir);
}

QString PackageSavePanel::executeOpenDirectory(const QString &dir)
{
    return ask(Kind::OpenDirectory, QStringLiteral("Select Directory"), dir);
}

void PackageSavePanel::setChooser(Chooser chooser)
{
    QMutexLocker lock(&s_mutex);
    s_chooser = std::move(chooser);
}

}  // namespace kyv::vyro::gui
