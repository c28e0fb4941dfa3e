#include "ui/savefilenamegetter.h"

#include "base/macversion.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kyv::vyro::etc {

namespace {

SaveFileNameGetter::Dialog &dialogSlot()
{
    static SaveFileNameGetter::Dialog dialog;
    return dialog;
}

QString runDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                  QString *selectedFilter, QFileDialog::Options options)
{
    if (const auto &dialog = dialogSlot())
        return dialog(parent, caption, dir, filter, selectedFilter, options);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

}  // namespace

void SaveFileNameGetter::setDialog(Dialog dialog)
{
    dialogSlot() = std::move(dialog);
}

QString SaveFileNameGetter::filterExtension(const QString &selectedFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([a-zA-Z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(selectedFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString SaveFileNameGetter::get(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (!MacVersion::mavericksOrHigher())
        return runDialog(parent, caption, dir, filter, nullptr, {});

    QString selectedFilter;
    QString name = runDialog(parent, caption, dir, filter, &selectedFilter, QFileDialog::DontUseNativeDialog);
    // A cancelled dialog answers an empty name; a filter list without patterns must not
    // turn a chosen name into a cancel.
    if (name.isEmpty())
        return QString();
    const QString extension = filterExtension(selectedFilter);
    if (extension.isEmpty())
        return name;
    if (QFileInfo(name).suffix().toUpper() != extension.toUpper())
        name += QLatin1Char('.') + extension;
    return name;
}

}  // namespace kyv::vyro::etc
