#pragma once

#include "ui/abstractcommandbutton.h"

#include <QStringList>
#include <QVariant>

namespace kyv::vyro::gui {

// The Package Transfer page's "Send Package Data" button: sends the package file
// selected in the package file list, or dropped on the page's keyboard picture, after the
// user confirmed and the package was checked against the keyboard (behind the waiting
// window). Every failure is reported here; the sends themselves are followed by the
// progress strip.
class PackageDataSendButton : public AbstractCommandButton
{
    Q_OBJECT

public:
    explicit PackageDataSendButton(QWidget *parent = nullptr);

    QString filePath() const { return m_filePath; }
    // The message a sender result code is shown with (type and whether the package's
    // file name goes with it); type 0 for none.
    static int messageTypeOfResult(int code, bool *withFileName = nullptr);

signals:
    void cancelRequested();

public slots:
    void fileSelected(QStringList files);
    void beginSend();
    void beginSend(QString path);
    void onCommandStart(QVariant info);
    void onCommandFinish(QVariant result);

private:
    QString m_filePath;
};

}  // namespace kyv::vyro::gui
