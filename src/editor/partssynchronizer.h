#pragma once

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

class EditorPartsMixin;

// Links the parts of parallel units of one page (oscillators, performance parts,
// splits): each unit registers its parts under its own sync-group name, and a part is
// linked with the parts of every active group bound to the same parameter name and
// element index, whatever their blocks. Pages derive from it and say in isSkip which
// pairs must not follow each other. GUI thread, except the shared disable count.
class PartsSynchronizer : public QObject
{
    Q_OBJECT

public:
    explicit PartsSynchronizer(kyv::ted::data::PsDataContainer *container, QObject *parent = nullptr);

    // Registers parts under a group (added to its table when `append` is true and the
    // group exists); the group becomes inactive until its button is switched on. A
    // synchronizer without a container registers nothing.
    void registerPartsList(QList<EditorPartsMixin *> parts, QString group, bool append);
    // Ignored for a group never registered.
    void setActive(QString group, bool on);
    bool isActive(const QString &group) const { return m_activeGroups.value(group, false); }
    // The parts linked with `part`, itself included; empty when it is not linked.
    QList<EditorPartsMixin *> getSyncPartsList(EditorPartsMixin *part);
    // Sets every linked part except the source to the value; partners that cannot show
    // it are skipped. Does nothing while busy or while the container is locked.
    void syncParts(EditorPartsMixin *source, QString value);
    bool isBusy() const { return m_busy; }
    kyv::ted::data::PsDataContainer *container() const { return m_container; }

    // The key without its block part ("NAME|index").
    static QString removeBlockSpecifierFromPsKey(QString key);

    static void disableAllSync();
    static void enableAllSync();
    static bool isAllSyncEnabled();
    void disableSync();
    void enableSync();
    bool isSyncEnabled() const { return m_disableCount == 0; }
    int disableCount() const { return m_disableCount; }

protected:
    // True: when `source` changes, `target` keeps its value.
    virtual bool isSkip(EditorPartsMixin *source, EditorPartsMixin *target) = 0;

private slots:
    void syncParts(QString value);

private:
    QString keyWithoutBlock(EditorPartsMixin *part) const;

    kyv::ted::data::PsDataContainer *m_container;
    QHash<QString, QMultiHash<QString, EditorPartsMixin *>> m_groupTables;
    QHash<EditorPartsMixin *, QString> m_partGroups;
    QHash<QString, bool> m_activeGroups;
    bool m_busy = false;
    int m_disableCount = 0;
};

}  // namespace kyv::ted::gui
