#pragma once

#include <QToolButton>

namespace kyv::vyro::gui {

// A "Browse..." button that lets the user pick a folder, opening in the default path.
class DirectoryDialogToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit DirectoryDialogToolButton(QWidget *parent = nullptr);


signals:
    void gotDirectoryPath(QString path);

public slots:
    void setDefaultPath(QString path);

private slots:
    void getDirectoryPath();

private:
    QString m_defaultPath;
};

}  // namespace kyv::vyro::gui
