#include "toneeditor/shell/editormenu.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::EditorMenuEntry;
using kyv::ted::gui::fillEditorMenuBar;

// Notes which of its commands ran.
class EditorMenuWindow : public QObject
{
public:
    void create() { ran.append(QStringLiteral("create")); }
    void save() { ran.append(QStringLiteral("save")); }
    void undo() { ran.append(QStringLiteral("undo")); }

    QStringList ran;
};

// A menu as a line: its title, then each entry as "text[shortcut]", "-" for a separator.
QString editorMenuLine(const QMenu *menu)
{
    QStringList entries{menu->title()};
    for (const QAction *action : menu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("-")
                                             : action->objectName() + QLatin1Char('[') +
                               action->shortcut().toString() + QLatin1Char(']'));
    return entries.join(QLatin1Char(' '));
}

// The entries of one menu follow each other and keep their order; a separator has no
// text, an empty or null shortcut none; each action is named by its text and runs its
// own command.
TEST(EditorMenu, EntriesBecomeMenusInOrderEachRunningItsCommand)
{
    EditorMenuWindow window;
    QMenuBar bar;
    fillEditorMenuBar<EditorMenuWindow>(
        &bar, &window,
        {
            {"File", "Create New File", "Ctrl+N", &EditorMenuWindow::create},
            {"File", nullptr, nullptr, nullptr},
            {"File", "Save Overwrite", "", &EditorMenuWindow::save},
            {"&Edit", "Undo", "Ctrl+Z", &EditorMenuWindow::undo},
            {"&Etc", "Get All Store Data && Save", nullptr, &EditorMenuWindow::save},
        });

    QStringList menus;
    for (const QAction *action : bar.actions())
        menus.append(editorMenuLine(action->menu()));
    EXPECT_EQ(menus,
              (QStringList{
                  QStringLiteral("File Create New File[Ctrl+N] - Save Overwrite[]"),
                  QStringLiteral("&Edit Undo[Ctrl+Z]"),
                  QStringLiteral("&Etc Get All Store Data && Save[]"),
              }));

    for (const char *text : {"Undo", "Create New File", "Get All Store Data && Save"})
        bar.findChild<QAction *>(QString::fromLatin1(text))->trigger();
    EXPECT_EQ(window.ran,
              (QStringList{QStringLiteral("undo"), QStringLiteral("create"), QStringLiteral("save")}));
}

}  // namespace
