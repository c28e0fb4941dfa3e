// The widget half of qtsyncannotations.cpp, for the programs that link Qt Widgets: a
// queued call to a widget reaches the event() of its nearest Qt class, which hands it
// on to QWidget::event and QObject::event inside Qt, past the wrapper there; so every
// Qt widget class that has an event() of its own is wrapped here too.

#include <QEvent>
#include <QtWidgets>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace zqtsan {
// Only the address of this token is used: every wrapper below acquires and releases on the same
// object, so the race detector links all queued-call deliveries through it.
extern char queuedCallToken;
}

namespace {

// Finds the Qt definition of an event() that this file overrides and returns it as a plain
// function pointer.
template<typename Fn>
Fn widgetEventOriginal(const char *mangled)
{
    // RTLD_NEXT skips the object that holds these wrappers. Without it, the lookup would find the
    // wrapper itself and recurse. The "Qt_6" version picks Qt's versioned export.
    void *p = dlvsym(RTLD_NEXT, mangled, "Qt_6");
    // A missing symbol stops the program with its mangled name on stderr, instead of later calling
    // through a null pointer.
    if (!p) {
        std::fprintf(stderr, "qtwidgetsyncannotations: %s not found in Qt\n", mangled);
        std::abort();
    }
    // The function type passes the object as its first argument, which is how the Itanium C++ ABI
    // behind these _ZN names passes this to a non-virtual member.
    return reinterpret_cast<Fn>(p);
}

}  // namespace

// Each expansion defines Class::event and resolves the real one once, through a function-local
// static. Only QEvent::MetaCall events, the type a queued call arrives as, are bracketed. The
// acquire makes whatever was released on the token count as happening before the handler runs. The
// release after it lets later acquirers see the handler's writes. Other events and the handled
// flag pass through unchanged.
#define ZQ_TSAN_QUEUED_CALL_EVENT(Class, mangled)                                                 \
    bool Class::event(QEvent *e)                                                                \
    {                                                                                           \
        static const auto real = widgetEventOriginal<bool (*)(Class *, QEvent *)>(mangled);     \
        const bool queuedCall = e->type() == QEvent::MetaCall;                                  \
        if (queuedCall)                                                                         \
            __tsan_acquire(&zqtsan::queuedCallToken);                                           \
        const bool handled = real(this, e);                                                     \
        if (queuedCall)                                                                         \
            __tsan_release(&zqtsan::queuedCallToken);                                           \
        return handled;                                                                         \
    }

// The mangled name must spell the same class: the length prefix counts its letters, so
// "QAbstractItemView" becomes "17QAbstractItemView". A mismatch aborts on that class's first
// event.
ZQ_TSAN_QUEUED_CALL_EVENT(QWidget, "_ZN7QWidget5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QAbstractItemView, "_ZN17QAbstractItemView5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QListView, "_ZN9QListView5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QAbstractScrollArea, "_ZN19QAbstractScrollArea5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QFrame, "_ZN6QFrame5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QAbstractButton, "_ZN15QAbstractButton5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QToolButton, "_ZN11QToolButton5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QPushButton, "_ZN11QPushButton5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QLabel, "_ZN6QLabel5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QMainWindow, "_ZN11QMainWindow5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QComboBox, "_ZN9QComboBox5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QStackedWidget, "_ZN14QStackedWidget5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QTabWidget, "_ZN10QTabWidget5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QTabBar, "_ZN7QTabBar5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QLineEdit, "_ZN9QLineEdit5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QProgressBar, "_ZN12QProgressBar5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QSplitter, "_ZN9QSplitter5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QCheckBox, "_ZN9QCheckBox5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QRadioButton, "_ZN12QRadioButton5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QAbstractSlider, "_ZN15QAbstractSlider5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QSlider, "_ZN7QSlider5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QDial, "_ZN5QDial5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QSpinBox, "_ZN8QSpinBox5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QAbstractSpinBox, "_ZN16QAbstractSpinBox5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QGroupBox, "_ZN9QGroupBox5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QTextEdit, "_ZN9QTextEdit5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QPlainTextEdit, "_ZN14QPlainTextEdit5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QMenuBar, "_ZN8QMenuBar5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QStatusBar, "_ZN10QStatusBar5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QHeaderView, "_ZN11QHeaderView5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QToolBox, "_ZN8QToolBox5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QScrollArea, "_ZN11QScrollArea5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QLCDNumber, "_ZN10QLCDNumber5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QSplashScreen, "_ZN13QSplashScreen5eventEP6QEvent")
ZQ_TSAN_QUEUED_CALL_EVENT(QMessageBox, "_ZN11QMessageBox5eventEP6QEvent")
