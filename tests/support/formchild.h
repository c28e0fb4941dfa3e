#pragma once

// Reaches a widget of a page's form by the object name the form gives it. The pages keep
// their forms private; a test finds what it drives by name, as a user finds it by sight.
//
// The nearest child of the type that carries the name is found, level by level as the
// form nests them (a widget of the form may name its own parts alike). A missing name, or
// one doubled at the nearest level, throws, so the test fails with the name instead of
// reaching into a null pointer.

#include <QObject>
#include <QString>
#include <QtWidgets>

#include <stdexcept>
#include <string>
#include <type_traits>

template<class T, class Root> T *formChild(const Root &root, const char *name)
{
    const QObject *parent = nullptr;
    if constexpr (std::is_base_of_v<QObject, Root>)
        parent = &root;
    else
        parent = &*root;
    const QString wanted = QString::fromLatin1(name);
    QList<const QObject *> level{parent};
    while (!level.isEmpty()) {
        QList<T *> found;
        QList<const QObject *> next;
        for (const QObject *object : level) {
            for (QObject *child : object->children()) {
                if (auto *typed = qobject_cast<T *>(child); typed && child->objectName() == wanted)
                    found.append(typed);
                next.append(child);
            }
        }
        if (found.size() == 1)
            return found.first();
        if (found.size() > 1)
            throw std::runtime_error(std::string("form child \"") + name +
                                     "\": " + std::to_string(found.size()) + " found under " +
                                     parent->metaObject()->className());
        level = next;
    }
    throw std::runtime_error(std::string("form child \"") + name + "\": none under " +
                             parent->metaObject()->className());
}
