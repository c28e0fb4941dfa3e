#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kyv::vyro::gui {

// The file and folder choosers of the package pages and the folder buttons. Each
// returns the chosen path, or an empty string when the user cancels.
class PackageSavePanel
{
public:
    static QString execute(const QString &path);
    static QString executeOpenFile(const QString &dir);
    static QString executeOpenDirectory(const QString &dir);

    enum class Kind { SaveFile, OpenFile, OpenDirectory };
    // What actually asks the user: title, kind and starting path. Tests install their
    // own so that nothing waits on a real dialog; an empty function restores Qt's.
    using Chooser = std::function<QString(Kind kind, const QString &title, const QString &start)>;
    static void setChooser(Chooser chooser);
};

}  // namespace kyv::vyro::gui
