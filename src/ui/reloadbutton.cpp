/*
 * Clicks and direct request() calls both end in one requested() emission.
 */
#include "ui/reloadbutton.h"

namespace kyv::vyro::gui {

ReloadButton::ReloadButton(QWidget *parent) : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &ReloadButton::request);
}

void ReloadButton::request()
{
    emit requested();
}

}  // namespace kyv::vyro::gui

#include "moc_reloadbutton.cpp"
