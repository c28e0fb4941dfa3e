#pragma once

#include <QLineEdit>

namespace kyv::ted::gui {

// A line edit that reports every key after handling it itself, so its owner can step a
// value with Up and Down.
class SimpleFaderLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SimpleFaderLineEdit(QWidget *parent = nullptr);

signals:
    void keyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

}  // namespace kyv::ted::gui
