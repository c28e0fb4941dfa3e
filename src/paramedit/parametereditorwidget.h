#pragma once

#include "catalogue/psutility.h"
#include "editor/editdataselector.h"
#include "paramedit/parametereditorareas.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QMenu;
class QStackedWidget;

namespace Ui {
class ParameterEditorWidget;
}

namespace kyv::vyro::data {
class AreaSwitchInfo;
}

namespace kyv::ted::gui {
class EditorWidgetBase;
}

namespace kyv::ped::gui {

class ParameterEditorPage;
class ParameterEditorRootWidget;

// One tab of the Parameter Edit page: a tool bar over a stack of tab pages, one per
// parameter-set category. The tab keeps its current area on the computer side (category,
// memory type, area; an area below 0 means nothing is selected) and keeps the keyboard's
// current area in step with it, because every edit reaches the keyboard as a single
// parameter addressed to the keyboard's user (edit) areas. Edits of an area that was left
// without storing wait in the temporary store and come back when the area is selected
// again. GUI thread only; keyboard exchanges block it behind the please-wait window.
class ParameterEditorWidget : public QWidget
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;
    using EditorWidgetBase = kyv::ted::gui::EditorWidgetBase;
    using TempEntry = QList<QMap<QString, QString>>;

    explicit ParameterEditorWidget(QWidget *parent = nullptr);
    ~ParameterEditorWidget() override;

    // Puts the tab pages into the stack (same length and order as the categories) and
    // wires their editor pages to the tool bar.
    // Pages made on first need (ParameterEditorPage::setBuilder) are wired when built.
    void initialize(const QList<ParameterEditorPage *> &pages, const QList<Category> &categories);
    void initialize(ParameterEditorPage *page);
    // Gives an editor page a container of its category and the panel style, initializes
    // it and unlocks the container: from then on stores are accepted.
    void setupEditorWidget(EditorWidgetBase *editorPage);
    // The style of the editor pages' panels (their group boxes).
    static QString panelStyleSheet();

    QStackedWidget *pages() const;
    // The first editor page of the current tab page whose container has the category.
    EditorWidgetBase *getEditorWidget(Category category) const;
    // "Not Selected", or the model's text for the current area.
    QString currentAreaString() const;

    Category pcCategory() const { return m_pcCategory; }
    MemType pcMemType() const { return m_pcMemType; }
    int pcArea() const { return m_pcArea; }
    bool isParameterEdited() const { return m_parameterEdited; }
    const QHash<QString, TempEntry> &tempStore() const { return m_tempStore; }
    void setRootWidget(ParameterEditorRootWidget *root) { m_rootWidget = root; }

    // The area arithmetic (ParameterEditorAreas), under the names the tab's users know.
    static int getPsNumber(Category category, MemType memType, int area,
                           const kyv::vyro::data::AreaSwitchInfo *info)
    {
        return ParameterEditorAreas::getPsNumber(category, memType, area, info);
    }
    static bool isLooperTone(Category category, MemType memType, int area)
    {
        return ParameterEditorAreas::isLooperTone(category, memType, area);
    }
    int getBaseUserNumber(Category category) const;
    void updateWidgetPsNumber(ParameterEditorPage *page);
    bool getKeyboardCurrentState(Category *category, MemType *memType, int *area);

    void setWidgetVisiblesForTone(Category category, int area);
    void hideWidgetsForMixer();
    void hideWidgetsForSetting();
    void changeReloadButtonBehavior();
    void assignDataNameLineEdit(QLineEdit *edit);
    void clearUndoBuffer();
    void setDspNumberIfPatch(int number);
    int getDspNumberIfPatch() const;
    void removeTemp(const QString &areaText);

    // Switching the two sides and loading the data.
    void changePcCurrentArea(Category category, MemType memType, int area);
    void changePcCurrentAreaIfCategoryAltered(Category category, MemType memType, int area);
    bool changeKeyboardCurrentArea(Category category, MemType memType, int area);
    void saveToTemp(ParameterEditorPage *page, const QString &areaText);
    // False, assigning nothing, when the entry holds more sets than the page has
    // editor pages.
    bool loadFromTemp(ParameterEditorPage *page, const QString &areaText);
    QList<QByteArray> receiveUserBulkData(ParameterEditorPage *page);
    bool receiveAndAssignUserBulkData(ParameterEditorPage *page);
    // Puts a body into the page's set. With `fitted`, values out of their ranges are
    // brought to the nearest inside and their "NAME old -> new" lines appended there;
    // with `unshown`, values that name nothing the page can show become what it shows
    // (see ParameterEditorShownFit), their lines appended there.
    void assignBulkData(const QByteArray &data, EditorWidgetBase *editorPage, QStringList *fitted = nullptr,
                        QStringList *unshown = nullptr);

signals:
    void keyboardCurrentAreaChanged(kyv::vyro::sysex::PS::Category category,
                                    kyv::vyro::sysex::PS::MemType memType, int uiArea);
    void pcCurrentAreaChanged(kyv::vyro::sysex::PS::Category category, kyv::vyro::sysex::PS::MemType memType,
                              int area);

public slots:
    bool reloadPcToKeyboard();
    bool reloadPcToKeyboard(int reloadMode);
    bool reloadKeyboardToPc();
    void clickDataSelectButton();
    void setDetachedWindowVisibles(bool visible);
    void selectDataByKeyboardCurrent();
    bool changeKeyboardCurrentArea();
    bool onSelectData(kyv::vyro::sysex::PS::Category category, kyv::vyro::sysex::PS::MemType memType,
                      int area);
    void setWidgetVisiblesForDsp(bool normal);

private slots:
    void on_dataSelect_clicked();
    void on_undo_clicked();
    void on_redo_clicked();
    void onChangePage(int index);
    void onUndoBufferItemAppended();
    void setUndoRedoButtonEnabled();
    void setParameterEditedFlag();
    void unsetParameterEditedFlag();
    void setupReloadMenu();
    void showCommunicationError();
    // An edit was sent: says once that it reaches no keyboard when there is no MIDI
    // output, and again only after an edit went to one meanwhile.
    void noticeEditsWithoutKeyboard();

private:
    ParameterEditorPage *currentPage() const;
    // Part 1's tone `tone`, read from the keyboard: a tone this model does not have is
    // set to the default tone on the keyboard and told. The tone the keyboard plays then.
    unsigned int fitKeyboardPart1Tone(unsigned int tone);
    // Tells values the keyboard held that were set to what the pages show.
    void tellFittedFromKeyboard(const QStringList &changes);
    bool reloadPcToKeyboardInternal_Normal(ParameterEditorPage *page);
    // Sampled tones: the keyboard's own copy of the set is merged with the page's values
    // (the page does not bind every parameter of it), and the keyboard reloads the wave.
    bool reloadPcToKeyboardInternal_Sampling(ParameterEditorPage *page);
    static void mergeSamplingPageValues(EditorWidgetBase *samplingPage, QHash<QString, uint> *table);
    static void resendSamplingWavePoints(const QList<EditorWidgetBase *> &waveUnits);
    static void resendSamplingEnvelopes(EditorWidgetBase *samplingPage);

    std::unique_ptr<Ui::ParameterEditorWidget> m_ui;
    QHash<Category, ParameterEditorPage *> m_pageByCategory;
    QHash<QString, TempEntry> m_tempStore;
    bool m_parameterEdited = false;
    Category m_pcCategory = kyv::vyro::sysex::PS::NoCategory;
    MemType m_pcMemType = kyv::vyro::sysex::PS::Preset;
    int m_pcArea = -1;
    ParameterEditorRootWidget *m_rootWidget = nullptr;
    QMenu *m_reloadMenu = nullptr;

    // ---- files, storing, reset and exports ----
public:
    // Drops the current area's edits and selects it again from the keyboard. On a
    // failure the edited mark and the kept edits of the area are as before; false then.
    bool resetData();
    // Reads each editor page's set from the keyboard value by value and writes it as a
    // parameter-set text file. No control reaches it: a plain function, so that the form
    // looks for no control of its name.
    void on_receiveAll_clicked();

    // The open dialog (QFileDialog::getOpenFileName's arguments), a typed adapter onto the
    // modal-dialog seam. Tests install their own so that nothing waits on a real dialog;
    // an empty function restores the real one.
    using OpenDialog = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                             const QString &filter)>;
    static void setOpenDialog(OpenDialog dialog);
    // The time stamp of default file names; an empty function restores the system clock.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    // How long a store waits after its transfer before it reselects the area: the
    // keyboard writes its store memory meanwhile. The window stays responsive.
    void setStoreSettleWait(int milliseconds) { m_storeSettleWaitMs = milliseconds; }

signals:
    // A load changed this tab's data: the DSP tab must follow before the data is sent.
    void syncDspRequired(kyv::ped::gui::ParameterEditorWidget *tab);

private slots:
    void on_saveToFile_clicked();
    void on_loadFromFile_clicked();
    void on_saveToMemory_clicked();
    void on_reset_clicked();
    void on_exportToToneEditorFile_clicked();
    void on_exportToSource_clicked();

private:
    // Minimum sizes and the connections of a page's editors, once they exist.
    void wirePageEditors(ParameterEditorPage *page);
    // The name a saved file is offered under: the data name, or the model's name and the
    // time when the data has no name.
    QString defaultFileName(ParameterEditorPage *page, const QString &extension) const;

    int m_storeSettleWaitMs = 1000;
};

}  // namespace kyv::ped::gui
