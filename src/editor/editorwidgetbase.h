#pragma once

#include "catalogue/psutility.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class QAction;
class QCloseEvent;

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

class EditorPartsMixin;
class PartsSyncButton;
class PartsSynchronizer;
class UndoBuffer;
class UndoBufferItem;

// Names of the dynamic properties that copy and paste actions carry.
extern const char *const s_actPropCdKey;  // "CopyDataKey"
extern const char *const s_actPropRegEx;  // "RegExpText"

// Base of every editor page and of every unit inside one. It binds parts to values of
// one parameter-set container and is the one place where a part's request becomes a
// stored value, a message to the keyboard (through the container), synchronized values
// in parallel units and one undo step. Sub-units share the container, the root page
// (copy buffers), the undo owner (one history per container name) and the synchronizer.
//
// Re-entrance: while the container is locked (every reload) part requests are ignored;
// while the undo buffer is locked (synchronized stores, undo and redo) no step is added;
// while the synchronizer is busy partners store along the ordinary path.
class EditorWidgetBase : public QWidget
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;
    using Block = QVector<unsigned short>;
    using CopyBuffer = QList<QPair<QString, QString>>;

    // One row of a page's binding table: the part, the named parameter id (a constant of
    // catalogue/psids.h, whose category must be the page's), the block numbers and the
    // element index. The optional columns:
    // - listOptional: a list part whose list is empty by design for some values (a box
    //   that only parameters with named values fill);
    // - conversion: a part that shows the stored value otherwise (a dial in cents over a
    //   raw fine tune), converted on every store and every show;
    // - scale: a dial's or a fader's own range and default where they differ from the
    //   parameter's, set when the part is bound, as no edit;
    // - range: a dial's or a fader's own range and zero (display offset) where only these
    //   differ: the parameter's default stays the part's. Set when the part is bound, as no
    //   edit, after a scale; the part rests at its zero until the stored value is shown.
    // - second and pair: a second part that shows the same stored value with the first (a
    //   pitch on a coarse and a fine fader), bound right after the first as a row of its
    //   own. An edit of either stores the value composed from both; any store, default,
    //   undo or reload of the value shows it again in both; the two are one undo step.
    //   secondScale is the second part's scale, as scale is the first's.
    // - others and shared: more parts on the same stored value (switches folded into one
    //   number, as its bits or as a code), each bound right after the first as a row of
    //   its own, in order. As with a pair, an edit of any stores the value composed from
    //   all; every store, default, undo or reload shows it in all; all are one undo step.
    struct ValueConversion {
        // The stored text for what the part requests (its shown value).
        QString (*toStored)(QWidget *part, const QString &shown) = nullptr;
        // The text the part shows for the stored text.
        QString (*toShown)(const QString &stored) = nullptr;
        // Or, for a conversion that depends on the page's state (another value it shows),
        // the same given the page; set, these are used instead. The part may be narrowed
        // to what the page's state allows when it is shown.
        QString (*toStoredOnPage)(EditorWidgetBase &page, QWidget *part, const QString &shown) = nullptr;
        QString (*toShownOnPage)(EditorWidgetBase &page, QWidget *part, const QString &stored) = nullptr;
    };
    struct DialScale {
        int minimum = 0;
        int maximum = 0;
        int displayOffset = 0;
        int defaultValue = 0;
    };
    struct DialRange {
        int minimum = 0;
        int maximum = 0;
        int displayOffset = 0;
    };
    // One stored value on two parts, by their value strings (first, second).
    struct PairConversion {
        // The stored text for what the two parts hold now.
        QString (*toStored)(const QString &first, const QString &second) = nullptr;
        // What each of the two parts shows of the stored text.
        void (*toShown)(const QString &stored, QString &first, QString &second) = nullptr;
        // Or, for a conversion that depends on the page's state, the same given the page;
        // set, these are used instead.
        QString (*toStoredOnPage)(EditorWidgetBase &page, const QString &first,
                                  const QString &second) = nullptr;
        void (*toShownOnPage)(EditorWidgetBase &page, const QString &stored, QString &first,
                              QString &second) = nullptr;
        // "Default" on one of the two sets only that part to what the value's default shows
        // in it and keeps the other's share (a loop top's Dec fader leaves its Top as it
        // is); otherwise the whole value takes its default.
        bool eachPartDefaults = false;
    };
    // One stored value on several parts, by their value strings in row order. A lamp
    // switch's string here is "1" when it is on and "0" when it is off: the texts of the
    // shared parameter's list name values of the whole, not one switch's state.
    struct SharedConversion {
        // The stored text for the parts' strings; `changed` is the row position of the
        // part whose edit (or "Default") this is, for a rule that follows the part the
        // user touched (a bank select switched on takes its program change with it).
        QString (*toStored)(EditorWidgetBase &page, const QStringList &values, qsizetype changed) = nullptr;
        // Each part's string for the stored text, `count` of them in row order.
        QStringList (*toShown)(EditorWidgetBase &page, const QString &stored, qsizetype count) = nullptr;
        // As a pair's: "Default" on one part sets only its own share.
        bool eachPartDefaults = false;
    };
    struct PartBinding {
        EditorPartsMixin *part = nullptr;
        kyv::vyro::sysex::PS::ParamId id{};
        Block block{};
        int index = 0;
        bool listOptional = false;
        const ValueConversion *conversion = nullptr;
        const DialScale *scale = nullptr;
        const DialRange *range = nullptr;
        EditorPartsMixin *second = nullptr;
        const PairConversion *pair = nullptr;
        const DialScale *secondScale = nullptr;
        QList<EditorPartsMixin *> others{};
        const SharedConversion *shared = nullptr;
    };
    using BindingTable = QList<PartBinding>;
    // A row as bound: whether the part's change request reached the page.
    struct BoundPart {
        PartBinding row;
        bool connected = false;
    };

    explicit EditorWidgetBase(QWidget *parent = nullptr);
    ~EditorWidgetBase() override;

    // --- overridable behaviour ---
    virtual void partsToDefault(EditorPartsMixin *part);
    // Pages build and bind their parts here.
    virtual void initialize();
    virtual void reload();
    virtual void setPsDataWithoutReload(kyv::ted::data::PsDataContainer *container);
    virtual void setPsData(kyv::ted::data::PsDataContainer *container);
    virtual void setPartsViewMode(bool viewMode);
    virtual void setupForPublish();
    virtual void sendAllDataToUserForPublish();
    virtual bool isUniqueSendAllDataToUserForPublish() const;
    virtual void setPsDataValueFromParts(QWidget *part, QString value);
    // False: nothing was stored and no undo step is recorded.
    virtual bool setPsDataValueFromPartsWithResult(QWidget *part, QString value);
    virtual QString getDefaultValueFromParts(EditorPartsMixin *part);
    virtual void reloadListItems_Substance();
    // The parts one change of `part` changes (the part itself in the base).
    virtual QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part);
    virtual void reloadWidget(EditorPartsMixin *part);
    virtual QList<PartsSyncButton *> syncButtons() const;
    virtual Category category() const = 0;
    // Makes the units this page leaves for the first show of a tab or window (nothing in
    // the base); the binding check and whoever needs every unit call makeAllUnits().
    virtual void makeLateUnits();

    // --- binding and values ---
    // Binds every row of the table in order, as the one-row form does.
    void setupParts(const BindingTable &rows);
    void setupParts(EditorPartsMixin *part, kyv::vyro::sysex::PS::ParamId psId, Block block, int index);
    void setupParts(EditorPartsMixin *part, QString key);
    // The rows bound so far by this page (not its sub-units), a rebound part once, with
    // its latest row.
    const QList<BoundPart> &boundParts() const { return m_boundParts; }
    // The bound value, or the part's default when the container has nothing for it.
    QString getPsData(EditorPartsMixin *part);
    static unsigned int getPsIdFromParts(QWidget *part);
    static unsigned int getPsIndexFromParts(QWidget *part);
    static Block getPsBlockFromParts(QWidget *part);
    QString getPsKeyFromParts(QWidget *part) const;
    // The store through the synchronizer; false, having done nothing, when the page has
    // no synchronizer, it is busy, or the part has no linked parts.
    bool setPsDataValueWithSynchronizer(EditorPartsMixin *part, QString value, bool localFirst);
    static QSet<EditorPartsMixin *> getSyncedAndLinkedPartsSet(EditorPartsMixin *part);
    // Whether `test` holds for a part of that set (it may be asked of one twice, and of
    // null parts a page lists).
    static bool anySyncedOrLinkedPart(EditorPartsMixin *part, bool (*test)(EditorPartsMixin *));
    QList<EditorPartsMixin *> allPartsList() const;
    const QList<EditorPartsMixin *> &parts() const { return m_parts; }

    // --- reload ---
    bool isReloadLocked() const { return m_reloadLock > 0; }
    int reloadLockCount() const { return m_reloadLock; }
    void lockReload();
    void unlockReload();
    void reloadSpecificWidget(EditorPartsMixin *part);
    void reloadSpecificWidget(QString key);
    void reloadListItems();
    // Gives a part its display list, when it is bound and at every list reload; a unit
    // that narrows one part's list overrides it, so the narrowing outlives reloads.
    virtual void assignItemListToParts(EditorPartsMixin *part);

    // --- sub-units and layout ---
    void initializeSubUnit(EditorWidgetBase *unit);
    void initializeSubUnitWindow(EditorWidgetBase *unit);
    static void assignWidgetToTopLeft(QWidget *holder, QWidget *child, bool noMargins);
    const QList<EditorWidgetBase *> &subUnits() const { return m_subUnits; }
    // Makes every unit left for later, of this page and of its units, after initialize().
    void makeAllUnits();
    EditorWidgetBase *rootPage() const { return m_rootPage; }
    EditorWidgetBase *undoOwner() const { return m_undoOwner; }
    EditorWidgetBase *parentUnit() const { return m_parentUnit; }
    // Whether a request for another editor reaches anyone: the outermost page's
    // otherEditorRequired() is connected (the window that hosts it relays it).
    bool otherEditorRequestHeard() const;

    // --- keyboard ---
    // Whether the keyboard accepts bulk sessions now (System 40); a failed request or 0
    // emits communicationErrorOccured() and gives false.
    bool checkBulkSessionEnabled();

    // --- undo ---
    UndoBuffer *getCurrentUndoBuffer() const;
    void appendToUndoBuffer(const UndoBufferItem *item);
    bool undoEnabled() const;
    bool redoEnabled() const;
    QDateTime getUndoDateTime() const;
    QDateTime getRedoDateTime() const;

    // --- copy and paste ---
    static QAction *addContextMenuItem(QString text, const char *slot, QWidget *widget);
    void addCopyPasteMenuItem(QWidget *widget, QString copyKey, QString regExpText);
    void pasteCopiedData(QString copyKey);
    void copyFromSelectedBlock(Block block, QString regExpText, QString copyKey);
    void pasteToSelectedBlock(Block block, QString copyKey);
    CopyBuffer copyBuffer(const QString &copyKey) const { return m_rootPage->m_copyBuffers.value(copyKey); }

    kyv::ted::data::PsDataContainer *container() const { return m_container; }
    PartsSynchronizer *synchronizer() const { return m_synchronizer; }
    // The widget a unit made for this page is made in: the page, or the holder the page
    // names while it makes units that go straight into place (see UnitsMadeIn).
    QWidget *newUnitParent() { return m_newUnitParent ? m_newUnitParent : this; }

signals:
    void closed(bool accepted);
    void valueSettingRequired(QWidget *part, QString value);
    void otherEditorRequired(int category, QString name);
    void listItemsReloaded();
    void undoBufferAppended();
    void undoBufferChanged();
    void communicationErrorOccured();

public slots:
    void undoCurrentData();
    void redoCurrentData();
    void clearUndoBuffer();
    void removeUndoBufferItemsAfterCurrent();
    virtual void setDetachedWindowVisibles(bool visible);
    virtual void setAllSyncButtonState(bool on);

protected slots:
    void copyData();
    void pasteData();
    void showPartsContextMenu(QPoint pos);
    // Sync button changes are not recorded for undo.
    void appendSynchronizerUndoBufferItem(QWidget *button, bool previous);

private slots:
    void partsToDefaultByAction();
    void setPsDataValueFromPartsBase(QString value);

protected:
    void closeEvent(QCloseEvent *event) override;
    // A page that links parallel units stores its synchronizer here in initialize(),
    // before it attaches them.
    void setSynchronizer(PartsSynchronizer *synchronizer) { m_synchronizer = synchronizer; }
    // For a page that puts every sub-unit window into its own layout as soon as it is
    // set up: initializeSubUnitWindow leaves the units hidden children instead of making
    // them windows first. The end is the same; becoming a window and a child again would
    // re-polish every widget of the unit twice and change its font back and forth.
    void placeSubUnitWindowsInPage() { m_subUnitWindowsInPage = true; }
    // While one lives, the units made for `page` are made in `holder` (in the page when
    // it is null). Under a style
    // sheet, moving a finished unit re-styles every widget in it (and makes every list
    // box make its pop-up list); a unit made where it stays costs nothing of that.
    class UnitsMadeIn
    {
    public:
        UnitsMadeIn(EditorWidgetBase *page, QWidget *holder)
            : m_page(page)
            , m_previous(page->m_newUnitParent)
        {
            page->m_newUnitParent = holder;
        }
        ~UnitsMadeIn() { m_page->m_newUnitParent = m_previous; }
        UnitsMadeIn(const UnitsMadeIn &) = delete;
        UnitsMadeIn &operator=(const UnitsMadeIn &) = delete;

    private:
        EditorWidgetBase *m_page;
        QWidget *m_previous;
    };

private:
    // Binds one row: the part's parameter, list, attributes, request and menu.
    void bindRow(const PartBinding &row);
    // Stores `value` (sent) under the value `part` is bound to.
    void storeForPart(QWidget *part, const QString &value);
    // Shows the stored value in `part` with the container locked, so the widget's own
    // change request is not stored (or sent) a second time.
    void reloadWidgetLocked(EditorPartsMixin *part);

    kyv::ted::data::PsDataContainer *m_container = nullptr;
    QWidget *m_newUnitParent = nullptr;
    bool m_subUnitWindowsInPage = false;
    QList<EditorPartsMixin *> m_parts;
    QList<EditorWidgetBase *> m_subUnits;
    QHash<QString, CopyBuffer> m_copyBuffers;
    EditorWidgetBase *m_rootPage;
    EditorWidgetBase *m_undoOwner;
    EditorWidgetBase *m_parentUnit = nullptr;
    PartsSynchronizer *m_synchronizer = nullptr;
    int m_reloadLock = 0;
    QList<BoundPart> m_boundParts;
    // The conversions of the rows that have one, by part widget.
    QHash<const QWidget *, const ValueConversion *> m_conversions;
    // The parts of a pair row or a shared row, in row order, and their conversion (one of
    // the two), under each of their widgets.
    struct PartGroup {
        QList<EditorPartsMixin *> parts;
        const PairConversion *pair = nullptr;
        const SharedConversion *shared = nullptr;
    };
    QHash<const QWidget *, PartGroup> m_groups;
    // What the parts of `group` hold now, in the conversion's terms.
    static QStringList groupValues(const PartGroup &group);
    // The stored text for `values`, the edit being that of the part at `changed`.
    QString groupToStored(const PartGroup &group, const QStringList &values, qsizetype changed);
    // What each part of `group` shows of `stored`.
    QStringList groupToShown(const PartGroup &group, const QString &stored);
    // The value "Default" on `part` of `group` stores.
    QString groupDefault(const PartGroup &group, EditorPartsMixin *part, const QString &defaultValue);
    // Shows the stored value of `group` in all its parts.
    void showGroup(const PartGroup &group);
    // Sets `part` to `value`; a value the part rejects goes to the error log.
    void showValue(EditorPartsMixin *part, const QString &value);
    // One frame per request being stored: whether the base store was reached, and
    // whether another part's request arrived meanwhile.
    struct StoreFrame {
        bool stored = false;
        bool nestedRequest = false;
    };
    QList<StoreFrame> m_storeFrames;
    mutable QHash<QString, QSharedPointer<UndoBuffer>> m_undoBuffers;
};

}  // namespace kyv::ted::gui
