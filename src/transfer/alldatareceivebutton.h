#pragma once

#include "ui/abstractcommandbutton.h"

#include <QVariant>

namespace kyv::vyro::gui {

// The Backup page's "Receive Backup Data" button: receives the keyboard's complete
// user data and saves it as "<model>_yyMMdd.ZAL" in the user data folder, with "(2)",
// "(3)" ... before the extension when that name is taken. Nothing is queued when the
// folder cannot be written. The file is checked and written on a worker thread, so the
// window keeps painting; commandFinished follows once it is saved (or refused), so the
// progress strip stays up until then.
class AllDataReceiveButton : public AbstractCommandButton
{
    Q_OBJECT

public:
    explicit AllDataReceiveButton(QWidget *parent = nullptr);

    // The path the next backup would be saved under, in `folder`, for the current model
    // and today's date.
    static QString backupFilePath(const QString &folder);
    // The same for a given model name.
    static QString backupFilePath(const QString &folder, const QString &modelName);

private slots:
    // Also started by the backup file list when the keyboard picture is dropped on it.
    void beginAllDataReceive();
    void onFinishAllDataReceive(QVariant v);
};

}  // namespace kyv::vyro::gui
