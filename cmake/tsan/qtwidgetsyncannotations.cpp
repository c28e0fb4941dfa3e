// The widget half of qtsyncannotations.cpp, for the programs that link Qt Widgets: a
// queued call to a widget reaches QWidget::event, which hands it to QObject::event
// inside Qt, past the wrapper there.

#include <QEvent>
#include <QWidget>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace zqtsan {
extern char queuedCallToken;
}

bool QWidget::event(QEvent *e)
{
    static const auto real = [] {
        void *p = dlvsym(RTLD_NEXT, "_ZN7QWidget5eventEP6QEvent", "Qt_6");
        if (!p) {
            std::fprintf(stderr, "qtwidgetsyncannotations: QWidget::event not found in Qt\n");
            std::abort();
        }
        return reinterpret_cast<bool (*)(QWidget *, QEvent *)>(p);
    }();
    const bool queuedCall = e->type() == QEvent::MetaCall;
    if (queuedCall)
        __tsan_acquire(&zqtsan::queuedCallToken);
    const bool handled = real(this, e);
    if (queuedCall)
        __tsan_release(&zqtsan::queuedCallToken);
    return handled;
}
