/*
 * Builds the placeholder page: a vertical layout holding one centred, disabled label that names
 * the given mode.
 */
#include "shell/standinpage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kyv::vyro::gui {

StandInPage::StandInPage(const QString &mode, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("%1 is not available in this version.").arg(mode), this);
    label->setObjectName(QStringLiteral("standInLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    layout->addWidget(label);
}

}  // namespace kyv::vyro::gui
