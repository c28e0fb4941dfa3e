#pragma once

#include <QString>
#include <QWidget>

namespace kyv::vyro::gui {

// What the pages of subsystems still to come show meanwhile: one centred line saying
// that the mode is not in this version. Their own classes replace these.
class StandInPage : public QWidget
{
    Q_OBJECT

public:
    StandInPage(const QString &mode, QWidget *parent);
};

}  // namespace kyv::vyro::gui
