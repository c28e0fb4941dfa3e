#pragma once

#include "files/cardaudiocontrolfile.h"
#include "transfer/basetreeview.h"

#include <QDir>
#include <QIcon>
#include <QVariant>

namespace kyv::vyro::gui {

// The audio of an SD card as the card's directory file "MUSICDAT/VALKOWAV.DIR" lists it,
// one row per entry of one kind, with the card's capacity reported for the page's bar.
// The directory file on the card is the master copy: it is read again on every reload,
// and nothing of it is kept between reloads beyond what the rows show.
class CardAudioTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit CardAudioTreeView(QWidget *parent = nullptr);
    ~CardAudioTreeView() override;

    // The music-data folder of a card folder.
    QDir getMusicDatDir(const QString &sdDirPath) const;
    QDir sdDir() const { return m_sdDir; }
    // Whether a card folder was loaded (before the first load the folder is the working
    // folder, which must never be written as a card).
    bool hasCard() const { return !m_sdDir.isRelative() && m_sdDir.exists(); }

    // Loads the directory file of the card folder into the member; the file error code.
    file::AbstractFile::Error::E loadCardAudioControlFile(const QString &sdDirPath);
    const file::CardAudioControlFile &loadCardAudioControlFile();
    file::AbstractFile::Error::E saveCardAudioControlFile(file::CardAudioControlFile &file) const;

    // The entry behind a row, or null.
    const file::CardAudioInfo *getCardAudioInfo(int row) const;

    data::MimeData *createMimeData(const QList<QModelIndex> &indexes) override;
    QPixmap getDragPixmap(const QList<QModelIndex> &indexes) override;
    QString dataSizeString(unsigned long long size) const override;
    bool acceptDropFromExternal() const override { return false; }

    virtual bool isDisplayingItem(const file::CardAudioInfo &info) const = 0;
    virtual bool isRecordable() const = 0;
    virtual QIcon icon(const file::CardAudioInfo &info) const = 0;

signals:
    void commandStarted(QVariant title);
    void commandProgress(int done, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
    void cardLoadSucceeded();
    void cardLoadFailed();
    void resized();
    void requireAudioSizeReset();
    void notifyAudioSizeTotal(int megabytes);
    void notifyAudioSizeCurrent(int megabytes);

public slots:
    virtual void reload(QDir sdDir);
    virtual void reload();

protected:
    void resizeEvent(QResizeEvent *event) override;

    QDir m_sdDir = QDir(QString());
    file::CardAudioControlFile m_cardAudioControlFile;

private:
    // Fills the rows from the loaded directory file; false when the card is unusable.
    bool fillRows(const QDir &sdDir);
    void finishRows();
};

}  // namespace kyv::vyro::gui
