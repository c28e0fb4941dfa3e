#pragma once

#include "base/types/commanderrorcode.h"
#include "base/types/commandrecords.h"
#include "base/types/phraseconverterparameter.h"
#include "catalogue/psutility.h"
#include "transfer/constdatacategory.h"
#include "transfer/remotetreeview.h"

#include <QMap>
#include <QSet>
#include <QTimer>
#include <QVariant>

class QStandardItemModel;

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}
namespace kyv::vyro::etc {
class GenericChecker;
}
namespace kyv::vyro::data {
class DataPackage;
}

namespace kyv::vyro::gui {

// The keyboard side of the Transfer page: one row per user area of one data category.
// Rows start as "<Loading>"; the names of the rows in and near the visible part are
// asked for once the view has been quiet for a moment. Files dropped on a row are sent
// to consecutive areas from there; rows dragged to the trash are cleared; rows dragged
// out are received by the computer list they land on. A row whose send or clear is
// queued is sealed: it shows "<Queued>" and takes no drop until its command has ended.
class KeyboardTreeView : public RemoteTreeView
{
    Q_OBJECT

public:
    static const QString LoadingItemString;
    static const QString ReservedItemString;
    static const QString ErrorItemString;
    static constexpr int SizeRole = Qt::UserRole + 100;

    explicit KeyboardTreeView(QWidget *parent = nullptr);
    ~KeyboardTreeView() override;

    // Set by the main window; sends are refused while either is null.
    comm::KeyboardCommunicator *m_communicator = nullptr;
    etc::GenericChecker *m_replaceConfirmChecker = nullptr;

    void dropEventProc(const QModelIndex &index, const QMimeData *mimeData) override;
    data::MimeData *createMimeData(const QList<QModelIndex> &indexes) override;
    QPixmap getDragPixmap(const QList<QModelIndex> &indexes) override;
    bool isDragIgnoreIndex(const QModelIndex &index) const override;

    virtual void sendToKeyboard(QString filePath, const data::DataCategory *category, int area);
    virtual void clearDataArea(int area);
    virtual bool existData(int row);

    void requestPsDataGet(sysex::PS::Category category, int area, QObject *receiver, const char *slot,
                          int priority, Qt::ConnectionType type);
    void setSpecialItem(int row, const QString &text);
    void setLoadingItem(int row);
    void setErrorItem(int row);
    void sealArea(int row);
    bool isEmptyArea(int area) const;
    void setupUserDataCompareInfo(int row, comm::UserDataCompareInfo &info) const;
    void queuedItemToLoadingItem();
    void reloadItemToErrorItem();
    void registerIgnoreRow(const data::DataCategory *category, int row);
    void removeIgnoreRow(const data::DataCategory *category, int row);
    bool containIgnoreRow(const data::DataCategory *category, int row) const;
    void clearIgnoreRow(const data::DataCategory *category);
    bool increaseInfoGettingRetryCount();
    void clearInfoGettingRetryCount();
    void loadPhraseConverterParameterFromSetting(etc::PhraseConverterParameter *parameter) const;
    void emitError(comm::CommandErrorCode::T code, const QString &text);
    void emitError(comm::CommandErrorCode::T code, const data::DataCategory *category, int area);
    void emitError(comm::CommandErrorCode::T code, sysex::PS::Category psCategory, int number);

    // The first area number of the shown category on the current model.
    int firstArea() const;
    QStandardItemModel *itemModel() const;
    QTimer *areaDataLoadTimer() { return &m_areaDataLoadTimer; }
    int infoGettingRetryCount() const { return m_infoGettingRetryCount; }

signals:
    void commandStarted(QVariant title);
    void commandProgress(int done, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
    void areaDeleteFinished();
    void notifyMemoryDisplayRequired(bool required);
    void notifyCategoryCurrentMemory(int percent);
    void notifyCategoryTotalMemory(int maximum);
    void notifyCategoryMemoryOk();
    void notifyCategoryMemoryError();
    void requireCategoryMemoryReset();
    void notifyError(kyv::vyro::comm::CommandErrorCode::T code, QString text);

public slots:
    virtual void reload(kyv::vyro::data::const_DataCategory *category);
    virtual void reload();
    virtual void applyDataPackage(const kyv::vyro::data::DataPackage *package);
    virtual void clearSelectedArea();
    void sendToTrash() override;
    virtual void reloadMemoryBar(kyv::vyro::data::const_DataCategory *category);
    void clearIgnoreRow();
    void dropToSelfAreaEventProc(const QModelIndex &index, const QMimeData *mimeData) override;

private slots:
    void onStartBulkSend(QVariant value);
    void onFinishBulkSend(QVariant value);
    void onStartAreaClear(QVariant value);
    void onFinishAreaClear(QVariant value);
    void onFinishAreaDataLoad(QVariant value);
    void onFinishCategoryMemoryLoad(QVariant value);
    void areaDataLoadTimerSlot();

protected:
    bool viewportEvent(QEvent *event) override;

private:
    void restartTimer();
    void unsealUnqueued(int row);
    void handleBulkFinish(const QVariant &value, comm::CommandErrorCode::T unreadable);
    bool deviceOpen() const;
    QString rowName(int row) const;
    QString rowSizeText(int row) const;

    QMap<const data::DataCategory *, QSet<int>> m_ignoreRows;
    int m_infoGettingRetryCount = 0;
    QTimer m_areaDataLoadTimer;
    QSet<int> m_requestedAreas;
};

}  // namespace kyv::vyro::gui
