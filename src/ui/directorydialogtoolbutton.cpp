/*
 * A tool button that opens a folder chooser at its default path when clicked and emits the chosen
 * folder's absolute path.
 */
#include "ui/directorydialogtoolbutton.h"

#include "ui/packagesavepanel.h"

#include <QDir>
#include <QFileInfo>

namespace kyv::vyro::gui {

DirectoryDialogToolButton::DirectoryDialogToolButton(QWidget *parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &DirectoryDialogToolButton::getDirectoryPath);
}

void DirectoryDialogToolButton::setDefaultPath(QString path)
{
    m_defaultPath = path;
}

void DirectoryDialogToolButton::getDirectoryPath()
{
    // Qt's folder dialog behind the chooser seam, whatever the desktop.
    const QString chosen = PackageSavePanel::executeOpenDirectory(m_defaultPath);
    // A cancelled dialog gives an empty string and emits nothing, and a path that is not an
    // existing directory is dropped too.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        emit gotDirectoryPath(QFileInfo(chosen).absoluteFilePath());
}

}  // namespace kyv::vyro::gui

#include "moc_directorydialogtoolbutton.cpp"
