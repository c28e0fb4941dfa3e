#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QToolButton>

class QAction;
class QMenu;

namespace kyv::vyro::gui {

// The Audio page's button for choosing the mounted volume that holds the keyboard's SD
// card. Its menu lists the volumes found under the mount folders of the settings each
// time it opens; choosing one announces the volume's name and root folder. It can also
// re-select a remembered folder, so the page can restore the last card.
//
// When nothing can be selected it announces an empty name and QDir(QString()), a
// relative folder; every volume it lists is absolute.
class SdDirSelectToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SdDirSelectToolButton(QWidget *parent = nullptr);
    ~SdDirSelectToolButton() override;

    // The folders behind the menu entries, in menu order (tests look at them).
    const QList<QDir> &folders() const { return m_dirList; }
    QString lastSelectedPath() const { return m_lastSelectedPath; }

    // Whether two folder objects name the same folder: equal absolute paths, or equal
    // canonical paths when both exist.
    static bool isSameFolder(const QDir &a, const QDir &b);

signals:
    void selected(QString volumeName);
    void selected(QDir folder);

public slots:
    void setSdDirToMenu();
    void selectSpecifiedPathItem(QString path);
    void selectLastSelectedItem();
    void setButtonText(QString s);

private slots:
    void emitSelectedSignal(QAction *action);

private:
    QMenu *m_menu;
    QList<QDir> m_dirList;
    QString m_lastSelectedPath;
};

}  // namespace kyv::vyro::gui
