#include "ui/sharedstyle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace kyv::vyro::gui {

QStyle *sharedFusionStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style)
            style->setParent(QCoreApplication::instance());
    }
    return style;
}

QFont fixedPitchFont()
{
    // The generic family, resolved by the font configuration to the system's fixed-pitch
    // font; the hint picks one where no such family is configured.
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    return font;
}

}  // namespace kyv::vyro::gui
