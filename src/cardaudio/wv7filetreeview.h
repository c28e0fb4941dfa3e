#pragma once

#include "cardaudio/abstractwavefiletreeview.h"

namespace kyv::vyro::gui {

// A computer list of ".wv7" card audio files (no page places it): recordings and
// 42819 Hz play-only audio dropped on it are copied as they are; 44100 Hz audio is not.
class Wv7FileTreeView : public AbstractWaveFileTreeView
{
    Q_OBJECT

public:
    explicit Wv7FileTreeView(QWidget *parent = nullptr);

    QStringList fileFilters() const override;
    QIcon icon() const override;
    void dropRecordableItemEvent(const QString &path, const file::CardAudioInfo &info) override;
    void dropPlayOnly428ItemEvent(const QString &path, const file::CardAudioInfo &info) override;
    void dropPlayOnly441ItemEvent(const QString &path, const file::CardAudioInfo &info) override;
};

}  // namespace kyv::vyro::gui
