/*
 * Gives buttons the icon named by their "iconOnFirstShow" property, either at once or on their
 * first Show event, decoding each icon file once into a process-wide cache keyed by path.
 * setIconsOnFirstShow() sets every named button under a page now; setIconsWhenFirstShown() does
 * that only for visible buttons and puts one event filter, owned by the page, on the rest.
 */
#include "ui/iconsonfirstshow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QWidget>

namespace kyv::vyro::gui {

namespace {

QHash<QString, QIcon> &decodedIcons()
{
    static QHash<QString, QIcon> icons;
    return icons;
}

void setIconFromProperty(QAbstractButton *button)
{
    const QString path = button->property("iconOnFirstShow").toString();
    if (path.isEmpty())
        return;
    QHash<QString, QIcon> &icons = decodedIcons();
    auto icon = icons.constFind(path);
    // The first button naming a path decodes it; later buttons, on any page, reuse the cached
    // icon.
    if (icon == icons.cend())
        icon = icons.insert(path, QIcon(path));
    button->setIcon(*icon);
}

// Gives each button it watches its icon when that button is first shown. Buttons are
// watched one by one, not through their page: a detached tab takes its buttons into
// a window of its own.
class IconsOnFirstShowFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
                // The filter is removed before the icon is set so a later Show does not set it
                // again; returning false lets the Show event go on.
                button->removeEventFilter(this);
                setIconFromProperty(button);
            }
        }
        return false;
    }
};

// findChildren searches recursively, so buttons inside nested containers are included.
QList<QAbstractButton *> buttonsWithIconOnFirstShow(QWidget *page)
{
    QList<QAbstractButton *> named;
    const QList<QAbstractButton *> buttons = page->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons)
        if (!button->property("iconOnFirstShow").toString().isEmpty())
            named.append(button);
    return named;
}

}  // namespace

void setIconsOnFirstShow(QWidget *page)
{
    if (!page)
        return;
    for (QAbstractButton *button : buttonsWithIconOnFirstShow(page))
        setIconFromProperty(button);
}

void setIconsWhenFirstShown(QWidget *page)
{
    if (!page)
        return;
    QObject *filter = nullptr;
    for (QAbstractButton *button : buttonsWithIconOnFirstShow(page)) {
        if (button->isVisible()) {
            setIconFromProperty(button);
            continue;
        }
        // The filter is created only when some button is hidden, and is parented to the page so it
        // is deleted with it.
        if (!filter)
            filter = new IconsOnFirstShowFilter(page);
        button->installEventFilter(filter);
    }
}

}  // namespace kyv::vyro::gui
