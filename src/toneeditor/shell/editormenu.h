#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <initializer_list>

namespace kyv::ted::gui {

// One entry of a window's menu bar: the menu it goes in (the entries of one menu follow
// each other), its text, which also names its action, its shortcut (none when empty) and
// the command it triggers. A null text is a separator.
template<typename Window> struct EditorMenuEntry {
    const char *menu;
    const char *text;
    const char *shortcut;
    void (Window::*command)();
};

// Adds the menus of `entries` to `bar` in their order, each action triggering its command
// on `window`.
template<typename Window>
void fillEditorMenuBar(QMenuBar *bar, Window *window, std::initializer_list<EditorMenuEntry<Window>> entries)
{
    QMenu *menu = nullptr;
    for (const EditorMenuEntry<Window> &entry : entries) {
        if (!menu || menu->title() != QLatin1String(entry.menu))
            menu = bar->addMenu(QString::fromLatin1(entry.menu));
        if (!entry.text) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromLatin1(entry.text));
        action->setObjectName(QString::fromLatin1(entry.text));
        if (entry.shortcut && *entry.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        QObject::connect(action, &QAction::triggered, window, entry.command);
    }
}

}  // namespace kyv::ted::gui
