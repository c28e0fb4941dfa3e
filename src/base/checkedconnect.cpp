/*
 * Wraps the string-based QObject::connect so that a failed connection is reported through qWarning
 * with both ends named, instead of only returning false.
 */
#include "base/checkedconnect.h"

#include <QDebug>
#include <QMetaObject>

namespace kyv::vyro::etc {

namespace {

// "Class::method(args)" without the code digit the SIGNAL and SLOT macros put in front.
QString describe(const QObject *object, const char *name)
{
    const char *className = object ? object->metaObject()->className() : "(null)";
    QString text = QString::fromLatin1(name ? name : "(null)");
    if (!text.isEmpty() && text.at(0).isDigit())
        text.remove(0, 1);
    return QString::fromLatin1(className) + QStringLiteral("::") + text;
}

}  // namespace

bool connectChecked(const QObject *sender, const char *signal, const QObject *receiver, const char *method,
                    Qt::ConnectionType type)
{
    // Null arguments never reach QObject::connect; they fail here and appear as "(null)" in the
    // warning, whose class part reads "(null)" too for a null object.
    if (sender && signal && receiver && method && QObject::connect(sender, signal, receiver, method, type))
        return true;
    qWarning().noquote() << QStringLiteral("Could not connect %1 to %2")
                                .arg(describe(sender, signal), describe(receiver, method));
    return false;
}

}  // namespace kyv::vyro::etc
