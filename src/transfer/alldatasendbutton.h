#pragma once

#include "ui/abstractcommandbutton.h"

#include <QStringList>
#include <QVariant>

namespace kyv::vyro::gui {

// The Backup page's "Send Backup Data" button: restores the backup file selected in the
// backup list (or dropped on the keyboard picture) to the keyboard, after checking the
// file and asking the user. Enabled exactly while the list's selection holds one file.
// The file is read and checked on a worker thread (the window keeps painting); a
// restore asked for while one is being checked is ignored.
class AllDataSendButton : public AbstractCommandButton
{
    Q_OBJECT

public:
    explicit AllDataSendButton(QWidget *parent = nullptr);

    QString sendFilePath() const { return m_sendFilePath; }

public slots:
    void setSendFilePath(QStringList paths);
    void beginAllDataSend(QString path);

private slots:
    void beginAllDataSend();
    void onFinishAllDataSend(QVariant v);

private:
    struct CheckedBackup;
    static CheckedBackup checkBackupFile(QString path, QString modelName);
    void onBackupChecked(const QString &path, const CheckedBackup &checked);

    QString m_sendFilePath;
    bool m_checking = false;
};

}  // namespace kyv::vyro::gui
