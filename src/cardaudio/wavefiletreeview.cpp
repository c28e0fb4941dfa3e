/*
 * Fills in the hooks of the shared wave-file list for WAV files: which files show, their icon, the
 * drag image, and what a dropped card entry becomes, chosen by its kind.
 */
#include "cardaudio/wavefiletreeview.h"

#include "ui/alphapixmapcreator.h"
#include "ui/iconprovider.h"

namespace kyv::vyro::gui {

WaveFileTreeView::WaveFileTreeView(QWidget *parent)
    : AbstractWaveFileTreeView(parent)
{
}

QStringList WaveFileTreeView::fileFilters() const
{
    return {QStringLiteral("*.wav")};
}

QIcon WaveFileTreeView::icon() const
{
    return etc::IconProvider::waveFileIcon();
}

QPixmap WaveFileTreeView::getDragPixmap(const QList<QModelIndex> &)
{
    // Whatever is dragged, the image is built from the same 24x24 icon.
    return etc::AlphaPixmapCreator::execute(icon().pixmap(24, 24), 1.0, 0.5);
}

QString WaveFileTreeView::exportTitle(const file::CardAudioInfo &info)
{
    return QStringLiteral("Exporting \"%1\"").arg(info.m_displayName.trimmed());
}

void WaveFileTreeView::dropRecordableItemEvent(const QString &path, const file::CardAudioInfo &info)
{
    // Recordings go through the export path, while 44100 Hz play-only data is copied with a .wav
    // suffix; both use the same dialog title.
    executeRecordedAudioExport(path, info, exportTitle(info));
}

void WaveFileTreeView::dropPlayOnly428ItemEvent(const QString &, const file::CardAudioInfo &)
{
    // Audio at the keyboard's own rate is not exported.
}

void WaveFileTreeView::dropPlayOnly441ItemEvent(const QString &path, const file::CardAudioInfo &info)
{
    executeWaveDataCopy(path, info, QStringLiteral(".wav"), exportTitle(info));
}

}  // namespace kyv::vyro::gui

#include "moc_wavefiletreeview.cpp"
