#pragma once

#include <QLineEdit>

namespace kyv::vyro::gui {

// The line edit that shows a chosen folder; every change of its text, typed or set,
// is re-emitted as textChangedOriginal.
class PathLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit PathLineEdit(QWidget *parent = nullptr);

signals:
    void textChangedOriginal(QString text);

public slots:
    void setPathText(QString rawPath);
};

}  // namespace kyv::vyro::gui
