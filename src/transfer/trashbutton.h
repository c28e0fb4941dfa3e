#pragma once

#include <QPushButton>

namespace kyv::vyro::gui {

// A push-button form of the trash can; no page builds it.
class TrashButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TrashButton(QWidget *parent = nullptr);

public slots:
    void showButtonMessage();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

}  // namespace kyv::vyro::gui
