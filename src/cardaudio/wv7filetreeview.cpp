/*
 * Fills in the shared wave-file list's hooks for .wv7 files: recordings and 42819 Hz play-only
 * entries are copied unchanged with a .wv7 suffix and no title, and 44100 Hz entries are ignored.
 */
#include "cardaudio/wv7filetreeview.h"

namespace kyv::vyro::gui {

Wv7FileTreeView::Wv7FileTreeView(QWidget *parent)
    : AbstractWaveFileTreeView(parent)
{
}

QStringList Wv7FileTreeView::fileFilters() const
{
    return {QStringLiteral("*.wv7")};
}

QIcon Wv7FileTreeView::icon() const
{
    // Loaded from the resource once, on the first call.
    static const QIcon toneWave(QStringLiteral(":/images/tonewave.png"));
    return toneWave;
}

void Wv7FileTreeView::dropRecordableItemEvent(const QString &path, const file::CardAudioInfo &info)
{
    executeWaveDataCopy(path, info, QStringLiteral(".wv7"), QString());
}

void Wv7FileTreeView::dropPlayOnly428ItemEvent(const QString &path, const file::CardAudioInfo &info)
{
    executeWaveDataCopy(path, info, QStringLiteral(".wv7"), QString());
}

void Wv7FileTreeView::dropPlayOnly441ItemEvent(const QString &, const file::CardAudioInfo &)
{
}

}  // namespace kyv::vyro::gui

#include "moc_wv7filetreeview.cpp"
