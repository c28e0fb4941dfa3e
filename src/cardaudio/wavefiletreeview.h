#pragma once

#include "cardaudio/abstractwavefiletreeview.h"

namespace kyv::vyro::gui {

// The Audio page's computer list: the WAV files of the wave folder. Card recordings and
// 44100 Hz play-only audio dropped on it are exported as WAV files; 42819 Hz play-only
// audio is not exported.
class WaveFileTreeView : public AbstractWaveFileTreeView
{
    Q_OBJECT

public:
    explicit WaveFileTreeView(QWidget *parent = nullptr);

    QStringList fileFilters() const override;
    QIcon icon() const override;
    QPixmap getDragPixmap(const QList<QModelIndex> &indexes) override;
    void dropRecordableItemEvent(const QString &path, const file::CardAudioInfo &info) override;
    void dropPlayOnly428ItemEvent(const QString &path, const file::CardAudioInfo &info) override;
    void dropPlayOnly441ItemEvent(const QString &path, const file::CardAudioInfo &info) override;

    // "Exporting" and the entry's display name without its padding, in double quotes.
    static QString exportTitle(const file::CardAudioInfo &info);
};

}  // namespace kyv::vyro::gui
