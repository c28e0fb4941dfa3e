/*
 * Lends a style sheet's group-box look to panels without putting the sheet on them. For each
 * sheet, a hidden model box under a host holding the sheet is polished once, and a PanelBoxStyle
 * answers each group box's style calls by asking the model's style-sheet style about the model.
 * applyPanelLook marks a root and restyles its boxes, and an application-wide polish filter
 * restyles boxes made later from the nearest marked ancestor. When the sheet changes the model's
 * font, or no base style can be made, the sheet is set on the root instead.
 */
#include "ui/panellook.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace kyv::vyro::gui {

namespace {

// Dynamic property holding the sheet a root was given; lookAbove and hasPanelLook read it back up
// the parent chain.
const char *const lookProperty = "_zq_panelLook";

// The style of a group box with the panel look: everything the box asks of its style is
// answered by the style-sheet style of the model box, as if asked for the model, and the
// box is drawn with the model's palette (the sheet's colours), so it is drawn and measured
// as it would be under the sheet. Calls for other widgets go to the plain style.
class PanelBoxStyle : public QProxyStyle
{
public:
    PanelBoxStyle(QStyle *base, QGroupBox *model)
        : QProxyStyle(base)
        , m_model(model)
    { }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Widgets that are not group boxes, and every widget once the model is gone, get the plain
        // base style.
        if (!lent(widget))
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        withModelPalette(
            option, [&](const QStyleOption *o) { sheet()->drawPrimitive(element, o, painter, m_model); });
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (!lent(widget))
            return QProxyStyle::drawControl(element, option, painter, widget);
        withModelPalette(option,
                         [&](const QStyleOption *o) { sheet()->drawControl(element, o, painter, m_model); });
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (!lent(widget))
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Done here rather than through withModelPalette: that helper hands its callback a plain
        // QStyleOption pointer, while drawComplexControl needs a QStyleOptionComplex.
        if (const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option)) {
            QStyleOptionGroupBox copy(*box);
            copy.palette = modelPalette(box->palette);
            sheet()->drawComplexControl(control, &copy, painter, m_model);
            return;
        }
        sheet()->drawComplexControl(control, option, painter, m_model);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (!lent(widget))
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        // Measurements and rectangles are asked of the model with the caller's option unchanged.
        return sheet()->sizeFromContents(type, option, size, m_model);
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (!lent(widget))
            return QProxyStyle::subElementRect(element, option, widget);
        return sheet()->subElementRect(element, option, m_model);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        if (!lent(widget))
            return QProxyStyle::subControlRect(control, option, sub, widget);
        return sheet()->subControlRect(control, option, sub, m_model);
    }

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     const QPoint &pos, const QWidget *widget) const override
    {
        if (!lent(widget))
            return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
        return sheet()->hitTestComplexControl(control, option, pos, m_model);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (!lent(widget))
            return QProxyStyle::pixelMetric(metric, option, widget);
        return sheet()->pixelMetric(metric, option, m_model);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (!lent(widget))
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        // Hints get the model palette, as the drawing calls do.
        int answer = 0;
        withModelPalette(option, [&](const QStyleOption *o) {
            answer = sheet()->styleHint(hint, o, m_model, returnData);
        });
        return answer;
    }

    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, const QStyleOption *option,
                      const QWidget *widget) const override
    {
        if (!lent(widget))
            return QProxyStyle::layoutSpacing(control1, control2, orientation, option, widget);
        return sheet()->layoutSpacing(control1, control2, orientation, option, m_model);
    }

private:
    // True only while the model box exists and the widget is a group box; m_model is a QPointer,
    // so it turns null if the model is deleted.
    bool lent(const QWidget *widget) const { return m_model && qobject_cast<const QGroupBox *>(widget); }
    // The model's style is the style-sheet style that its host's sheet puts on it, which is where
    // the lent look comes from.
    QStyle *sheet() const { return m_model->style(); }

    QPalette modelPalette(const QPalette &asked) const
    {
        // Colours come from the model, but the colour group (active, inactive or disabled) stays
        // the one the caller asked for, so a disabled or inactive box is still drawn in that
        // state.
        QPalette palette = m_model->palette();
        palette.setCurrentColorGroup(asked.currentColorGroup());
        return palette;
    }

    template<typename Call> void withModelPalette(const QStyleOption *option, Call call) const
    {
        if (const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option)) {
            QStyleOptionGroupBox copy(*box);
            copy.palette = modelPalette(box->palette);
            call(&copy);
        } else if (option && option->type == QStyleOption::SO_Default) {
            QStyleOption copy(*option);
            copy.palette = modelPalette(option->palette);
            call(&copy);
        } else {
            call(option);
        }
    }

    QPointer<QGroupBox> m_model;
};

// Cache entry for one sheet: the model box and the proxy style lent to panels.
struct Look {
    QGroupBox *model = nullptr;
    QStyle *style = nullptr;  // null: the sheet is set as a style sheet
};

// One hidden model box per sheet, for the life of the program (kept, never shown).
const Look &lookFor(const QString &sheet)
{
    static QHash<QString, Look> looks;
    // Keyed by the exact sheet text, so two sheets that differ only in whitespace build two
    // models.
    auto found = looks.constFind(sheet);
    if (found != looks.constEnd())
        return *found;
    Look look;
    auto *host = new QWidget;
    host->setStyleSheet(sheet);
    look.model = new QGroupBox(host);
    // Polishing applies the host's sheet now, so the model's font compared below is the one the
    // sheet gives.
    look.model->ensurePolished();
    QGroupBox plain;
    // A sheet that changes the group-box font leaves style null, which makes applyPanelLook fall
    // back to a real style sheet.
    if (look.model->font() == plain.font()) {
        // A fresh instance of the application's style serves as base; QProxyStyle takes ownership
        // of it, and the proxy is parented to the application so it lives until shutdown. If
        // creation fails, style stays null and the sheet path is used.
        if (QStyle *base = QStyleFactory::create(QApplication::style()->name())) {
            look.style = new PanelBoxStyle(base, look.model);
            look.style->setParent(QCoreApplication::instance());
        }
    }
    return *looks.insert(sheet, look);
}

QString lookAbove(const QWidget *widget)
{
    // The nearest marked ancestor wins: a box under a marked child of a marked root takes the
    // child's sheet.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant sheet = widget->property(lookProperty);
        if (sheet.isValid())
            return sheet.toString();
    }
    return {};
}

// Gives a group box the look of the root above it as it is polished: before it is first
// measured or drawn, so its first size is the one it keeps.
class PolishWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application, so it sees Polish for every object; boxes with no
        // marked ancestor are left as they are.
        if (event->type() == QEvent::Polish) {
            if (auto *box = qobject_cast<QGroupBox *>(watched)) {
                const QString sheet = lookAbove(box);
                if (!sheet.isEmpty()) {
                    QStyle *style = lookFor(sheet).style;
                    // The comparison avoids calling setStyle again on a box that already has the
                    // lent style.
                    if (style && box->style() != style)
                        box->setStyle(style);
                }
            }
        }
        // Never consumes the event, so the box's own polishing still runs.
        return false;
    }
};

void watchPolishing()
{
    // A QPointer, so the filter is installed once, and installed again if the watcher was
    // destroyed.
    static QPointer<PolishWatcher> watcher;
    if (watcher)
        return;
    watcher = new PolishWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

}  // namespace

void applyPanelLook(QWidget *root, const QString &sheet)
{
    const Look &look = lookFor(sheet);
    // With no lent style, the real sheet is set on the root, unless the root or an ancestor
    // already has this look.
    if (!look.style) {
        if (!hasPanelLook(root, sheet))
            root->setStyleSheet(sheet);
        return;
    }
    // Under a holder of the sheet itself, the boxes have the look already.
    for (const QWidget *holder = root; holder; holder = holder->parentWidget())
        if (holder->styleSheet() == sheet)
            return;
    // The root is marked before the watcher is installed and the boxes restyled, so any box
    // polished from here on finds the sheet.
    root->setProperty(lookProperty, sheet);
    watchPolishing();
    // The boxes there already; those made later take the look as they are polished.
    QList<QGroupBox *> boxes = root->findChildren<QGroupBox *>();
    // findChildren does not include the root itself, so a root that is a group box is added here.
    if (auto *box = qobject_cast<QGroupBox *>(root))
        boxes.prepend(box);
    for (QGroupBox *box : std::as_const(boxes))
        if (box->style() != look.style)
            box->setStyle(look.style);
}

bool hasPanelLook(const QWidget *widget, const QString &sheet)
{
    for (; widget; widget = widget->parentWidget())
        if (widget->styleSheet() == sheet || widget->property(lookProperty).toString() == sheet)
            return true;
    return false;
}

}  // namespace kyv::vyro::gui
