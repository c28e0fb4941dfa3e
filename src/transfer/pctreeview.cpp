/*
 * Binds the computer file list to the settings' main data folder, setting that folder up each time
 * it is asked for.
 */
#include "transfer/pctreeview.h"

#include "base/settings.h"

namespace kyv::vyro::gui {

PcTreeView::PcTreeView(QWidget *parent)
    : LocalTreeView(parent)
{
}

QDir PcTreeView::dataDirecotry() const
{
    const QString path = etc::Settings::get()->m_mainDataDirectory;
    etc::Settings::setupDir(path);
    return QDir(path);
}

}  // namespace kyv::vyro::gui

#include "moc_pctreeview.cpp"
