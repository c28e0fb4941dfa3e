#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

class QWidget;

namespace kyv::vyro::etc {

// Asks the user for the path of a file to save.
class SaveFileNameGetter
{
public:
    // Shows a modal save dialog; the chosen name gets the extension of the selected filter
    // ("User Wave Tone File (*.ZWT)") when its suffix differs from it, ignoring case;
    // when the name so made exists, the user is asked before it is replaced (No shows
    // the dialog again). An empty string when the user cancels.
    static QString get(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);

    // The dialog itself: the arguments of QFileDialog::getSaveFileName. Tests install
    // their own so that nothing waits on a real dialog; an empty function restores it.
    using Dialog = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                         const QString &filter, QString *selectedFilter,
                                         QFileDialog::Options options)>;
    static void setDialog(Dialog dialog);

    // The extension that a filter names after "*." ("ZWT"), empty when it names none.
    static QString filterExtension(const QString &selectedFilter);
};

}  // namespace kyv::vyro::etc
