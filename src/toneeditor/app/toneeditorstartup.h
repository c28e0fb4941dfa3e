#pragma once

#include "catalogue/psutility.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace kyv::ted::gui {
class EditorFormBase;
class EditorWidgetBase;
}  // namespace kyv::ted::gui

namespace kyv::toneeditor {

using Category = kyv::vyro::sysex::PS::Category;

// What the command line asks for: the settings file and the windows to open.
struct Options {
    QString settingsPath;  // empty: the default file
    QList<Category> categories;  // never empty when `error` is
    QString error;  // a line for the user when the command line is wrong
    bool help = false;
};

// `arguments` as QCoreApplication::arguments() gives them (the program first).
Options parseArguments(const QStringList &arguments);
QString usage();

// The tone-editor settings file used when none is named: beside the main program's
// settings in the user's config folder.
QString defaultSettingsPath();
// The folder under which first start puts the set folders and name lists: the user's
// data folder.
QString defaultDataFolder();

// Writes a settings file for a first start: one set folder per editor category under
// `dataFolder`, and for each category Preset and User name lists of empty slots, as
// many as the category has sets, so that every window opens on its lists. False, with
// a reason, when a file or folder cannot be made.
bool writeDefaultSettings(const QString &settingsPath, const QString &dataFolder, QString *error);

// Makes the settings of `settingsPath` (the default file when empty) the current ones,
// writing the defaults first when the file does not exist yet. A key the files do not
// name gets its default, a relative default path taken under `dataFolder` (the default
// data folder when not given); a category's "GenerateSource" they do not name is off.
// Refused, with a reason, when either ini file is there but not a regular file.
bool useSettings(const QString &settingsPath, QString *error);
bool useSettings(const QString &settingsPath, const QString &dataFolder, QString *error);

// The categories the stand-alone editor has windows for, built or not.
QList<Category> editorCategories();

// The page a category's window hosts; null for a category whose page is not built yet.
std::unique_ptr<kyv::ted::gui::EditorWidgetBase> makePage(Category category);
// Categories that have a page.
QList<Category> categoriesWithPage();

// The program's windows, one per category, opened on demand. A page that asks for
// another set's editor gets that category's window, raised, with the set selected.
class WindowHost : public QObject
{
    Q_OBJECT

public:
    explicit WindowHost(QObject *parent = nullptr);
    ~WindowHost() override;

    // Opens (or raises) the category's window; null when the category has no page.
    kyv::ted::gui::EditorFormBase *open(Category category);
    kyv::ted::gui::EditorFormBase *window(Category category) const;
    QList<kyv::ted::gui::EditorFormBase *> windows() const;

public slots:
    void openEditor(int category, const QString &name);

private:
    QMap<int, QPointer<kyv::ted::gui::EditorFormBase>> m_windows;
};

// The program: settings, MIDI backend, communicator, then the windows asked for.
int run(int argc, char **argv);

}  // namespace kyv::toneeditor
