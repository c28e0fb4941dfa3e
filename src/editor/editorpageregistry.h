#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace kyv::ted::gui {

class EditorWidgetBase;

// Every editor page registers a maker here (ZQ_REGISTER_EDITOR_PAGE in its .cpp), so that
// checks over all pages, such as the binding test, find a new page without being told
// about it. A unit is checked through the page that builds it; a unit that can also be
// made on its own is listed as a unit of its page (ZQ_REGISTER_EDITOR_UNIT_OF), so that
// the check can tell that its page reaches it, and walks over everything made alone,
// such as a recorded edit session, still find it.
class EditorPageRegistry
{
public:
    using Maker = std::function<std::unique_ptr<EditorWidgetBase>()>;
    struct Entry {
        QString className;
        Maker make;
        // The page that builds this unit; empty for a page.
        QString pageClassName;
    };

    EditorPageRegistry() = delete;

    // Always true, so that a namespace-scope constant can hold the call.
    static bool add(const QString &className, Maker make, const QString &pageClassName = {});
    static QList<Entry> entries();
};

}  // namespace kyv::ted::gui

// Registers a page class that can be made with no arguments (a parent of nullptr).
// Use it once, at namespace scope in the page's .cpp.
#define ZQ_REGISTER_EDITOR_PAGE(Class) ZQ_REGISTER_EDITOR_PAGE_WITH(Class, [](Class &) {})

// The same for a page that every host sets up before it builds it: the last argument is
// a callable taking the new page (Class &), run before the page is handed out.
#define ZQ_REGISTER_EDITOR_PAGE_WITH(Class, ...)                                                             \
    namespace {                                                                                              \
    [[maybe_unused]] const bool zqEditorPageRegistered_##Class =                                             \
        ::kyv::ted::gui::EditorPageRegistry::add(QStringLiteral(#Class), [] {                                \
            auto page = std::make_unique<Class>();                                                           \
            (__VA_ARGS__)(*page);                                                                            \
            return std::unique_ptr<::kyv::ted::gui::EditorWidgetBase>(page.release());                       \
        });                                                                                                  \
    }

// Lists a unit that page class `Page` builds and that can be made on its own (a parent of
// nullptr). The binding check reaches it through its page. Use it once, at namespace
// scope in the unit's .cpp.
#define ZQ_REGISTER_EDITOR_UNIT_OF(Class, Page)                                                              \
    namespace {                                                                                              \
    [[maybe_unused]] const bool zqEditorUnitRegistered_##Class = ::kyv::ted::gui::EditorPageRegistry::add(   \
        QStringLiteral(#Class),                                                                              \
        [] {                                                                                                 \
            return std::unique_ptr<::kyv::ted::gui::EditorWidgetBase>(std::make_unique<Class>().release());  \
        },                                                                                                   \
        QStringLiteral(#Page));                                                                              \
    }
