/*
 * Only the source widget is stored here; every other field is filled in by the view that starts
 * the drag.
 */
#include "files/mimedata.h"

namespace kyv::vyro::data {

MimeData::MimeData(QWidget *source)
    : m_sourceWidget(source)
{
}

}  // namespace kyv::vyro::data

#include "moc_mimedata.cpp"
