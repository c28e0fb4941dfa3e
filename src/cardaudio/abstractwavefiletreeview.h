#pragma once

#include "base/types/commanderrorcode.h"
#include "comm/keyboardcommunicator.h"
#include "files/cardaudioinfo.h"
#include "transfer/localtreeview.h"

#include <QStringList>

namespace kyv::vyro::gui {

// The computer's wave folder ("WaveDataDirectory") as a file list. Card audio dropped on
// it from an SD-card list is exported into the folder, one command per entry on the
// communication worker, and so are WAV files dropped from the desktop; everything else is
// the computer list's (rename, drag out, delete to the desktop trash).
class AbstractWaveFileTreeView : public LocalTreeView
{
    Q_OBJECT

public:
    explicit AbstractWaveFileTreeView(QWidget *parent = nullptr);
    ~AbstractWaveFileTreeView() override;

    void dropEventProc(const QModelIndex &index, const QMimeData *mimeData) override;
    QString dataSizeString(unsigned long long size) const override;
    bool isAcceptableFileExtension(const QString &extension) const override;
    QDir dataDirecotry() const override;

    virtual QStringList fileFilters() const = 0;
    virtual QIcon icon() const = 0;
    virtual void dropRecordableItemEvent(const QString &path, const file::CardAudioInfo &info) = 0;
    virtual void dropPlayOnly428ItemEvent(const QString &path, const file::CardAudioInfo &info) = 0;
    virtual void dropPlayOnly441ItemEvent(const QString &path, const file::CardAudioInfo &info) = 0;

    // The bytes of a card audio file up to the end of its audio data (trailing chunks are
    // not exported). Throws comm::CommandErrorCode::T: 3 for a file that is no WAV the
    // keyboard plays, 6 for one that cannot be read.
    static quint64 getRecordedDataLength(const QString &path);

    void executeRecordedAudioExport(const QString &path, const file::CardAudioInfo &info, const QString &title);
    void executeWaveDataCopy(const QString &path, const file::CardAudioInfo &info, const QString &extension,
                             const QString &title);

signals:
    void notifyError(kyv::vyro::comm::CommandErrorCode::T code, QString text);

public slots:
    void reload() override;
    void onFinishFileAudioExportCommand(QVariant result);
    void onFinishFileCopyCommand(QVariant result);
    void onFinishDesktopFileCopy(QVariant result);
    void sendToTrash() override;

private:
    comm::KeyboardCommunicator::ConnectInfo connectInfo(const char *finishedSlot);
    // WAV files dropped from the desktop, each copied by a command on the communication
    // worker (progress strip, Cancel; a canceled or failed copy leaves no file).
    void copyDesktopFiles(const QMimeData *mimeData);
    // Length of the card file, or nothing after reporting the error.
    bool exportLength(const QString &path, quint64 &length);
};

}  // namespace kyv::vyro::gui
