#include "ui/savefilenamegetter.h"

#include "base/macversion.h"
#include "ui/messagedialog.h"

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

    QString proposal = dir;
    for (;;) {
        QString selectedFilter;
        const QString chosen
            = runDialog(parent, caption, proposal, filter, &selectedFilter, QFileDialog::DontUseNativeDialog);
        // A cancelled dialog answers an empty name; a filter list without patterns must
        // not turn a chosen name into a cancel.
        if (chosen.isEmpty())
            return QString();
        const QString extension = filterExtension(selectedFilter);
        if (extension.isEmpty() || QFileInfo(chosen).suffix().toUpper() == extension.toUpper())
            return chosen;  // the dialog itself asked before replacing this very name
        const QString name = chosen + QLatin1Char('.') + extension;
        // The dialog asked about the name as typed, not about the one that is written:
        // ask again about that one, and on No let the user choose another name, as the
        // dialog does.
        if (!QFileInfo::exists(name) || gui::MessageDialog::confirmOverwrite(QFileInfo(name).fileName()))
            return name;
        proposal = name;
    }
}

}  // namespace kyv::vyro::etc
