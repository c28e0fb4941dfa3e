#include "paramedit/parametereditorwidget.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/keysorter.h"
#include "base/settings.h"
#include "base/tonedatacategory.h"
#include "base/types/commandrecords.h"
#include "base/wholefilewriter.h"
#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorpartslineedit.h"
#include "editor/editorscopedguards.h"
#include "editor/editorwidgetbase.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/sampling/samplingeditorwidget.h"
#include "editors/sampling/samplingsplitunitwidget.h"
#include "editors/sampling/samplingsplitwaveparamunitwidget.h"
#include "files/zqfile.h"
#include "midi/devicehandler.h"
#include "paramedit/parametereditorfiles.h"
#include "paramedit/parametereditorpage.h"
#include "paramedit/parametereditorreselect.h"
#include "paramedit/parametereditorrootwidget.h"
#include "paramedit/parametereditorsamplingsend.h"
#include "paramedit/parametereditorshownfit.h"
#include "psdata/areaswitchinfo.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/csourcegenerator.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/sampling.h"
#include "psdata/setvaluefit.h"
#include "psdata/toneareaswitchinfo.h"
#include "psdata/tonecommon.h"
#include "ui/iconsonfirstshow.h"
#include "ui/messagedialog.h"
#include "ui/modaldialogrunner.h"
#include "ui/openfiledialog.h"
#include "ui/panellook.h"
#include "ui/savefilenamegetter.h"
#include "ui/sharedstyle.h"
#include "ui/waitingnotifierwindow.h"
#include "ui/windowsystempump.h"
#include "ui_parametereditorwidget.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;

namespace {

// Characters of a data-name field that is not bound to a name parameter.
constexpr int dataNameDefaultLength = 12;

// Every keyboard failure of the editor is the one communication message, without detail.
// Names what did not answer when a blocking request failed.
void parameterEditorCommunicationError()
{
    const QString failed = kyv::ted::comm::KeyboardCommunicatorTed::instance()->lastFailure();
    kyv::vyro::gui::MessageDialog::request(1, failed.isEmpty() ? QVariant() : QVariant(failed));
}

// After a performance from the keyboard was fitted (`received` its body as the keyboard
// gave it): each part's tone that differs is sent from the page's set, so the keyboard
// plays what the page shows.
void parameterEditorSendFittedTones(PsDataContainer *set, const QByteArray &received)
{
    const uint id = kyv::PsId::Patch::SgPartToneNum.id;
    PsDataContainer held(PS::Patch);
    held.unlock();
    PsAllParameterHandler::assignBinaryToPsData(&held, received);
    const PS::BlockCounts &blocks = PsGetParameterAttrib(PS::Patch, id).blockCounts;
    const int parts = blocks.isEmpty() ? 1 : blocks[0];
    for (int part = 0; part < parts; ++part) {
        const QVector<unsigned short> block{static_cast<unsigned short>(part)};
        if (set->getDataAsPsValue(id, block, 0) != held.getDataAsPsValue(id, block, 0))
            set->setData(set->getData(id, block, 0), id, block, 0, true);
    }
}

// Whether the user was told that edits do not reach a keyboard since an edit last went
// to one: one notice for every tab.
bool &parameterEditorUnreachedToldSlot()
{
    static bool told = false;
    return told;
}

}  // namespace

ParameterEditorWidget::ParameterEditorWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ParameterEditorWidget>())
{
    m_ui->setupUi(this);
    // The frame of every tab is built with the mode, which the first paint does not show.
    kyv::vyro::gui::setIconsWhenFirstShown(this);

    m_reloadMenu = new QMenu(this);
    connect(m_reloadMenu, &QMenu::aboutToShow, this, &ParameterEditorWidget::setupReloadMenu);
    m_ui->reloadData->setMenu(m_reloadMenu);

    m_ui->dataSelect->setText(currentAreaString());
    m_ui->dataSelect->setStyle(kyv::vyro::gui::sharedFusionStyle());
    m_ui->dataSelect->setFont(kyv::vyro::gui::fixedPitchFont());

    new QHBoxLayout(m_ui->dataNameBaseWidget);

    connect(m_ui->pages, &QStackedWidget::currentChanged, this, &ParameterEditorWidget::onChangePage);

    m_ui->exportToSource->hide();
    m_ui->exportToToneEditorFile->hide();

    // The usual keys do what the undo and redo buttons do. Each shortcut belongs to its
    // button: it acts only while the button is shown and enabled, so only the tab in view
    // (or its own window) answers.
    const auto keysFor = [](QToolButton *button, const QList<QKeySequence> &keys) {
        for (const QKeySequence &key : keys) {
            auto *shortcut = new QShortcut(key, button);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
        }
    };
    keysFor(m_ui->undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    keysFor(m_ui->redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

ParameterEditorWidget::~ParameterEditorWidget() = default;

// ---- the frame ----

QString ParameterEditorWidget::panelStyleSheet()
{
    return kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->panelStyleSheet(QStringLiteral("QGroupBox"));
}

void ParameterEditorWidget::setupEditorWidget(EditorWidgetBase *editorPage)
{
    // A page made without a parent must not become a window of its own. Changing the
    // flags reparents the page, which re-styles its whole tree: done first, before the
    // style sheet and the page's units, it costs next to nothing; a page made in its
    // holder is no window and is left alone.
    if (editorPage->isWindow())
        editorPage->setWindowFlags(Qt::Widget);
    auto *container = new PsDataContainer(editorPage->category(), editorPage);
    // A page made in a holder that has the panel look has its panels styled as they are
    // made; one made elsewhere has them styled here, before they are first measured.
    kyv::vyro::gui::applyPanelLook(editorPage, panelStyleSheet());
    editorPage->setPsData(container);
    editorPage->reloadListItems();
    editorPage->initialize();
    container->unlock();
}

void ParameterEditorWidget::initialize(const QList<ParameterEditorPage *> &pages,
                                       const QList<Category> &categories)
{
    for (ParameterEditorPage *page : pages) {
        // A page made on first need is wired once its editors exist.
        if (!page->isBuilt())
            connect(page, &ParameterEditorPage::built, this, [this, page] { wirePageEditors(page); });
        m_ui->pages->addWidget(page);
        if (page->isBuilt())
            wirePageEditors(page);
    }
    for (qsizetype i = 0; i < pages.size() && i < categories.size(); ++i)
        m_pageByCategory.insert(categories.at(i), pages.at(i));
    setUndoRedoButtonEnabled();
}

void ParameterEditorWidget::wirePageEditors(ParameterEditorPage *page)
{
    for (EditorWidgetBase *editor : std::as_const(page->m_editorWidgets)) {
        // A page without a layout has no hint (-1 x -1): it keeps a size of 0.
        const QSize hint = editor->minimumSizeHint().expandedTo(QSize(0, 0));
        editor->setMinimumSize(hint);
        editor->resize(hint);
        connect(editor, &EditorWidgetBase::communicationErrorOccured, this,
                &ParameterEditorWidget::showCommunicationError);
        connect(editor, &EditorWidgetBase::undoBufferAppended, this,
                &ParameterEditorWidget::onUndoBufferItemAppended);
        connect(editor, &EditorWidgetBase::undoBufferChanged, this,
                &ParameterEditorWidget::setUndoRedoButtonEnabled);
        if (PsDataContainer *container = editor->container()) {
            connect(container, qOverload<>(&PsDataContainer::changed), this,
                    &ParameterEditorWidget::setParameterEditedFlag);
            connect(container, &PsDataContainer::sent, this, &ParameterEditorWidget::noticeEditsWithoutKeyboard);
        }
    }
}

void ParameterEditorWidget::noticeEditsWithoutKeyboard()
{
    const kyv::ted::comm::KeyboardCommunicatorTed *comm = kyv::ted::comm::KeyboardCommunicatorTed::instance();
    if (!comm || !comm->deviceHandler())
        return;
    bool &told = parameterEditorUnreachedToldSlot();
    // No output at all (no MIDI system, no keyboard connected): the edit is kept on the
    // page and goes nowhere. An output that refuses messages is told by the main window.
    if (comm->deviceHandler()->hasOutDevice()) {
        told = false;
        return;
    }
    if (std::exchange(told, true))
        return;
    // Told once the edit has been stored: a box opened inside the store would run the
    // event loop in the middle of it.
    QTimer::singleShot(0, this, [] {
        kyv::vyro::gui::MessageDialog::showWarning(
            QStringLiteral("Edits are not reaching the keyboard: no keyboard is connected.\n"
                           "They stay on the page. This is not said again until edits reach a keyboard."));
    });
}

void ParameterEditorWidget::initialize(ParameterEditorPage *page)
{
    initialize(QList<ParameterEditorPage *>{page}, QList<Category>{page->m_category});
}

QStackedWidget *ParameterEditorWidget::pages() const
{
    return m_ui->pages;
}

ParameterEditorPage *ParameterEditorWidget::currentPage() const
{
    return qobject_cast<ParameterEditorPage *>(m_ui->pages->currentWidget());
}

ParameterEditorWidget::EditorWidgetBase *ParameterEditorWidget::getEditorWidget(Category category) const
{
    ParameterEditorPage *page = currentPage();
    if (!page)
        return nullptr;
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        if (editor->container() && editor->container()->category() == category)
            return editor;
    }
    return nullptr;
}

QString ParameterEditorWidget::currentAreaString() const
{
    if (m_pcArea < 0)
        return tr("Not Selected");
    return kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(m_pcCategory, m_pcMemType,
                                                                               m_pcArea);
}

void ParameterEditorWidget::onChangePage(int index)
{
    auto *page = qobject_cast<ParameterEditorPage *>(m_ui->pages->widget(index));
    if (!page)
        return;
    page->ensureBuilt();
    assignDataNameLineEdit(page->m_dataNameLineEdit);
    m_pcCategory = page->m_category;
}

void ParameterEditorWidget::assignDataNameLineEdit(QLineEdit *edit)
{
    QLayout *layout = m_ui->dataNameBaseWidget->layout();
    if (!edit || !layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (auto *previous = qobject_cast<QLineEdit *>(item->widget()))
            previous->hide();
        delete item;
    }
    layout->addWidget(edit);
    layout->setContentsMargins(0, 0, 0, 0);
    const QFont font = kyv::vyro::gui::fixedPitchFont();
    edit->setFont(font);
    // The field holds as many characters as the bound name parameter has elements: a
    // shorter field would cut a keyboard's name, and an edit would store the cut name.
    int length = dataNameDefaultLength;
    if (auto *bound = qobject_cast<kyv::ted::gui::EditorPartsLineEdit *>(edit))
        length = qMax(bound->elementCount(), 1);
    edit->setMaxLength(length);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edit->setFixedWidth((length + 2) * edit->fontMetrics().horizontalAdvance(QLatin1Char('M')));
    edit->setToolTip(tr("Data Name"));
    edit->show();
}

// ---- area numbers ----

int ParameterEditorWidget::getBaseUserNumber(Category category) const
{
    if (!isLooperTone(m_pcCategory, m_pcMemType, m_pcArea))
        return 0;
    return category == PS::Inst || category == PS::WaveParam ? 10 : 1;
}

void ParameterEditorWidget::updateWidgetPsNumber(ParameterEditorPage *page)
{
    if (!page)
        return;
    QHash<Category, int> seen;
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        PsDataContainer *container = editor->container();
        if (!container)
            continue;
        const Category category = container->category();
        container->setPsRelationship(container->memType(),
                                     getBaseUserNumber(category) + seen.value(category));
        seen[category] += 1;
    }
}

// ---- visibility ----

void ParameterEditorWidget::setWidgetVisiblesForTone(Category category, int area)
{
    Q_UNUSED(area)
    const bool files = category != PS::Sampling;
    m_ui->loadFromFile->setVisible(files);
    m_ui->saveToFile->setVisible(files);
    m_ui->saveToMemory->setVisible(files);
}

void ParameterEditorWidget::setWidgetVisiblesForDsp(bool normal)
{
    for (QWidget *widget :
         {static_cast<QWidget *>(m_ui->dataSelect), m_ui->dataNameBaseWidget,
          static_cast<QWidget *>(m_ui->loadFromFile), static_cast<QWidget *>(m_ui->saveToFile),
          static_cast<QWidget *>(m_ui->saveToMemory)})
        widget->setVisible(normal);
}

void ParameterEditorWidget::hideWidgetsForMixer()
{
    for (QWidget *widget :
         {m_ui->dataSelect, m_ui->saveToFile, m_ui->saveToMemory, m_ui->loadFromFile, m_ui->reset})
        widget->hide();
}

void ParameterEditorWidget::hideWidgetsForSetting()
{
    for (QWidget *widget : {m_ui->dataSelect, m_ui->saveToMemory, m_ui->reset})
        widget->hide();
}

// ---- reload button ----

void ParameterEditorWidget::setupReloadMenu()
{
    m_reloadMenu->clear();
    const QString name = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->unifiedModelName().trimmed();
    QAction *send = m_reloadMenu->addAction(tr("Send to ") + name);
    connect(send, &QAction::triggered, this, qOverload<>(&ParameterEditorWidget::reloadPcToKeyboard));
    QAction *receive = m_reloadMenu->addAction(tr("Receive from ") + name);
    connect(receive, &QAction::triggered, this, &ParameterEditorWidget::reloadKeyboardToPc);
}

void ParameterEditorWidget::changeReloadButtonBehavior()
{
    m_ui->reloadData->setMenu(nullptr);
    m_ui->reloadData->setPopupMode(QToolButton::DelayedPopup);
    connect(m_ui->reloadData, &QToolButton::clicked, this, &ParameterEditorWidget::reloadKeyboardToPc);
}

// ---- edited mark ----

void ParameterEditorWidget::setParameterEditedFlag()
{
    if (m_pcArea < 0 || isLooperTone(m_pcCategory, m_pcMemType, m_pcArea) || m_pcMemType == PS::MemTypeNone)
        return;
    // A value stored without being sent is one the keyboard has already (relayed from
    // another tab, received back): no edit of this data.
    if (const auto *container = qobject_cast<const PsDataContainer *>(sender());
        container && container->sendEnableCount() < 0)
        return;
    m_ui->dataSelect->setText(QStringLiteral("!") + currentAreaString());
    m_parameterEdited = true;
}

void ParameterEditorWidget::unsetParameterEditedFlag()
{
    m_ui->dataSelect->setText(currentAreaString());
    m_parameterEdited = false;
}

// ---- undo across the editor pages of the current tab page ----

void ParameterEditorWidget::onUndoBufferItemAppended()
{
    // A new edit anywhere on the tab page ends every page's redo.
    if (ParameterEditorPage *page = currentPage()) {
        for (EditorWidgetBase *editor : page->editorWidgets())
            editor->removeUndoBufferItemsAfterCurrent();
    }
}

void ParameterEditorWidget::setUndoRedoButtonEnabled()
{
    ParameterEditorPage *page = currentPage();
    if (!page || page->editorWidgets().isEmpty())
        return;
    bool undo = false;
    bool redo = false;
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        undo = undo || editor->undoEnabled();
        redo = redo || editor->redoEnabled();
        if (undo && redo)
            break;
    }
    m_ui->undo->setEnabled(undo);
    m_ui->redo->setEnabled(redo);
}

void ParameterEditorWidget::on_undo_clicked()
{
    EditorWidgetBase *latest = nullptr;
    QDateTime latestTime;
    if (ParameterEditorPage *page = currentPage()) {
        for (EditorWidgetBase *editor : page->editorWidgets()) {
            const QDateTime time = editor->getUndoDateTime();
            // Strictly later: on a tie the earlier page in the list keeps the step.
            if (time.isValid() && (!latestTime.isValid() || time > latestTime)) {
                latest = editor;
                latestTime = time;
            }
        }
    }
    if (latest)
        latest->undoCurrentData();
    setUndoRedoButtonEnabled();
}

void ParameterEditorWidget::on_redo_clicked()
{
    EditorWidgetBase *earliest = nullptr;
    QDateTime earliestTime;
    if (ParameterEditorPage *page = currentPage()) {
        for (EditorWidgetBase *editor : page->editorWidgets()) {
            const QDateTime time = editor->getRedoDateTime();
            if (time.isValid() && (!earliestTime.isValid() || time < earliestTime)) {
                earliest = editor;
                earliestTime = time;
            }
        }
    }
    if (earliest)
        earliest->redoCurrentData();
    setUndoRedoButtonEnabled();
}

void ParameterEditorWidget::clearUndoBuffer()
{
    if (ParameterEditorPage *page = currentPage()) {
        for (EditorWidgetBase *editor : page->editorWidgets())
            editor->clearUndoBuffer();
    }
    setUndoRedoButtonEnabled();
}

// ---- small services ----

void ParameterEditorWidget::setDspNumberIfPatch(int number)
{
    if (m_pcCategory != PS::Patch)
        return;
    if (EditorWidgetBase *patch = getEditorWidget(PS::Patch))
        patch->container()->setData(uint(number), kyv::PsId::Patch::SgDspSetupNumber.id, {}, 0, true);
    if (m_rootWidget)
        m_rootWidget->selectDspByKeyboardCurrent();
}

int ParameterEditorWidget::getDspNumberIfPatch() const
{
    if (m_pcCategory != PS::Patch)
        return -1;
    EditorWidgetBase *patch = getEditorWidget(PS::Patch);
    if (!patch)
        return -1;
    return int(patch->container()->getDataAsPsValue(kyv::PsId::Patch::SgDspSetupNumber.id, {}, 0));
}

bool ParameterEditorWidget::getKeyboardCurrentState(Category *category, MemType *memType, int *area)
{
    ParameterEditorPage *page = currentPage();
    kyv::vyro::data::AreaSwitchInfo *info = page ? page->m_areaSwitchInfo : nullptr;
    // On the Tone tab, part 1's tone comes first: a tone this model does not have has no
    // page and no area here (its number would land on another tone of the page the
    // keyboard's edit tone names). It becomes the default tone on the keyboard, as Open
    // File fits it, before the keyboard is asked what kind of tone it plays.
    const auto *toneInfo = qobject_cast<const kyv::vyro::data::ToneAreaSwitchInfo *>(info);
    int tone = -1;
    if (toneInfo) {
        tone = toneInfo->getCurrentAreaFromKeyboard();
        if (tone >= 0)
            tone = int(fitKeyboardPart1Tone(unsigned(tone)));
    }
    const Category keyboardCategory =
        info && (!toneInfo || tone >= 0) ? info->getPageCategoryFromKeyboard() : PS::NoCategory;
    if (keyboardCategory == PS::NoCategory) {
        parameterEditorCommunicationError();
        return false;
    }
    MemType keyboardMemType = PS::User;
    unsigned int keyboardArea = 0;
    if (toneInfo) {
        bool preset = false;
        toneInfo->toneNumToMemTypeAndArea(unsigned(tone), nullptr, &preset, &keyboardArea);
        keyboardMemType = preset ? PS::Preset : PS::Store;
    } else if (!info->getCurrentMemTypeAndAreaFromKeyboard(&keyboardMemType, &keyboardArea)) {
        parameterEditorCommunicationError();
        return false;
    }
    *category = keyboardCategory;
    *memType = keyboardMemType;
    *area = int(keyboardArea);
    return true;
}

unsigned int ParameterEditorWidget::fitKeyboardPart1Tone(unsigned int tone)
{
    const uint id = kyv::PsId::Patch::SgPartToneNum.id;
    PsDataContainer held(PS::Patch);
    held.unlock();
    held.setData(tone, id, {0}, 0, false);
    const QStringList changes = ParameterEditorShownFit::fitPartTones(&held);
    if (changes.isEmpty())
        return tone;
    const unsigned int fitted = held.getDataAsPsValue(id, {0}, 0);
    // The keyboard plays what the pages will show; it takes the tone's own data and
    // kind with it.
    PsDataContainer::keyComm()->sendParameter(PS::Patch, ushort(id), fitted, 0, 0, {0}, PS::User);
    tellFittedFromKeyboard(changes);
    return fitted;
}

void ParameterEditorWidget::tellFittedFromKeyboard(const QStringList &changes)
{
    if (changes.isEmpty())
        return;
    if (m_rootWidget) {
        m_rootWidget->tellFittedFromKeyboard(changes);
        return;
    }
    const QString note = ParameterEditorShownFit::keyboardNote(changes);
    QTimer::singleShot(0, this, [note] { kyv::vyro::gui::MessageDialog::showWarning(note); });
}

void ParameterEditorWidget::showCommunicationError()
{
    parameterEditorCommunicationError();
}

void ParameterEditorWidget::clickDataSelectButton()
{
    m_ui->dataSelect->click();
}

void ParameterEditorWidget::setDetachedWindowVisibles(bool visible)
{
    if (ParameterEditorPage *page = currentPage()) {
        for (EditorWidgetBase *editor : page->editorWidgets())
            editor->setDetachedWindowVisibles(visible);
    }
}

void ParameterEditorWidget::removeTemp(const QString &areaText)
{
    m_tempStore.remove(areaText);
}

// ---- current areas ----

bool ParameterEditorWidget::changeKeyboardCurrentArea()
{
    return changeKeyboardCurrentArea(m_pcCategory, m_pcMemType, m_pcArea);
}

bool ParameterEditorWidget::changeKeyboardCurrentArea(Category category, MemType memType, int area)
{
    ParameterEditorPage *page = m_pageByCategory.value(category);
    kyv::vyro::data::AreaSwitchInfo *info = page ? page->m_areaSwitchInfo : nullptr;
    if (!info)
        return false;
    if (!info->isRequiredAreaSwitch())
        return true;

    kyv::ted::comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    bool ok = false;
    const unsigned int enabled =
        comm->receiveParameter(PS::System, kyv::PsId::System::BulksessionEnabled.id, 0, 0, {}, PS::User, &ok);
    if (!ok || enabled == 0)
        return false;

    const unsigned int number = unsigned(getPsNumber(category, memType, area, info));
    if (info->isSpecialWay())
        info->exeSpecialWay(number);
    else
        comm->sendParameter(info->category(), info->psId(), number, info->psIndex(), 0, info->psBlock(),
                            PS::User);

    const unsigned int readBack = comm->receiveParameter(info->category(), info->psId(), info->psIndex(), 0,
                                                         info->psBlock(), PS::User, &ok);
    // Only a keyboard that shows the area asked for has switched: the other tabs follow
    // this signal, and must not follow an area the keyboard refused.
    if (!ok || readBack != number)
        return false;
    emit keyboardCurrentAreaChanged(category, memType, area);
    return true;
}

void ParameterEditorWidget::changePcCurrentAreaIfCategoryAltered(Category category, MemType memType, int area)
{
    if (category != m_pcCategory)
        changePcCurrentArea(category, memType, area);
}

void ParameterEditorWidget::changePcCurrentArea(Category category, MemType memType, int area)
{
    ParameterEditorPage *oldPage = m_pageByCategory.value(m_pcCategory);
    m_pcCategory = category;
    m_pcMemType = memType;
    m_pcArea = area;
    // The edited flag survives the switch (the old area's edits are saved by the
    // caller); the button's text follows the new area either way.
    m_ui->dataSelect->setText(currentAreaString());
    if (m_parameterEdited)
        setParameterEditedFlag();
    else
        unsetParameterEditedFlag();

    ParameterEditorPage *newPage = m_pageByCategory.value(category);
    if (newPage) {
        // Made before it shows, so that it appears whole.
        newPage->ensureBuilt();
        m_ui->pages->setCurrentWidget(newPage);
        updateWidgetPsNumber(newPage);
    }
    if (oldPage != newPage) {
        if (oldPage) {
            for (EditorWidgetBase *editor : oldPage->editorWidgets())
                editor->setDetachedWindowVisibles(false);
        }
        if (newPage) {
            for (EditorWidgetBase *editor : newPage->editorWidgets())
                editor->setDetachedWindowVisibles(true);
        }
    }
    if (kyv::vyro::data::ToneDataCategory::isFamily(category))
        setWidgetVisiblesForTone(category, area);
    emit pcCurrentAreaChanged(category, memType, area);
}

// ---- selecting data ----

bool ParameterEditorWidget::onSelectData(Category category, MemType memType, int area)
{
    if (area < 0 || !m_pageByCategory.contains(category))
        return false;
    kyv::vyro::gui::WaitingNotifierWindow wait(this);
    wait.display();

    const QString oldText = currentAreaString();
    if (m_parameterEdited) {
        if (ParameterEditorPage *oldPage = m_pageByCategory.value(m_pcCategory))
            saveToTemp(oldPage, oldText);
    }
    const Category oldCategory = m_pcCategory;
    const MemType oldMemType = m_pcMemType;
    const int oldArea = m_pcArea;
    changePcCurrentArea(category, memType, area);
    const QString newText = currentAreaString();

    if (!changeKeyboardCurrentArea()) {
        changePcCurrentArea(oldCategory, oldMemType, oldArea);
        parameterEditorCommunicationError();
        return false;
    }
    m_ui->dataSelect->setText(newText);

    ParameterEditorPage *page = m_pageByCategory.value(category);
    if (m_tempStore.contains(newText) && loadFromTemp(page, newText)) {
        reloadPcToKeyboard(2);
        setParameterEditedFlag();
    } else if (receiveAndAssignUserBulkData(page)) {
        unsetParameterEditedFlag();
    } else {
        // The pages still hold the old area's data: both sides go back to that area, so
        // that the old contents never stand under the new area's name (nor reach its
        // temporary store when the user moves on).
        changePcCurrentArea(oldCategory, oldMemType, oldArea);
        if (oldArea >= 0)
            changeKeyboardCurrentArea(oldCategory, oldMemType, oldArea);
        parameterEditorCommunicationError();
        return false;
    }
    // The DSP tab follows the performance's DSP.
    if (m_pcCategory == PS::Patch && m_rootWidget)
        m_rootWidget->selectDspByKeyboardCurrent();
    return true;
}

void ParameterEditorWidget::on_dataSelect_clicked()
{
    if (!m_ui->dataSelect->isVisibleTo(this))
        return;
    if (m_pcCategory == PS::Dsp) {
        // Asking what part 1 plays waits as a keyboard wait (the windows answer the window
        // system meanwhile, input made during it is refused); it ends before the selector
        // opens, which takes the user's input.
        const kyv::vyro::gui::WaitingNotifierWindow keyboardWait;
        if (kyv::ted::data::ToneCommon::getCurrentPart1Timbre() == 5)
            return;
    }

    QWidget holder;
    auto *dialog = new EditDataSelector(&holder);
    if (m_pcCategory == PS::Dsp)
        dialog->setupForDsp();
    QSet<QString> edited;
    for (auto it = m_tempStore.cbegin(); it != m_tempStore.cend(); ++it)
        edited.insert(it.key());
    if (m_parameterEdited)
        edited.insert(currentAreaString());
    dialog->assignEditedInfo(edited);
    const EditDataSelector::Data state{int(m_pcMemType), int(m_pcCategory), m_pcArea, QString(), QString()};
    dialog->setState(&state);
    if (kyv::vyro::gui::ModalDialogRunner::run(*dialog) == 1) {
        kyv::vyro::gui::WaitingNotifierWindow wait(this);
        wait.display();
        const EditDataSelector::Data chosen = *dialog->m_data;
        onSelectData(Category(chosen.category), MemType(chosen.memType), chosen.area);
    }
}

void ParameterEditorWidget::selectDataByKeyboardCurrent()
{
    Category category = PS::NoCategory;
    MemType memType = PS::User;
    int area = -1;
    if (getKeyboardCurrentState(&category, &memType, &area))
        onSelectData(category, memType, area);
}

// ---- temporary store ----

void ParameterEditorWidget::saveToTemp(ParameterEditorPage *page, const QString &areaText)
{
    TempEntry entry;
    for (EditorWidgetBase *editor : page->editorWidgets())
        entry.append(editor->container() ? editor->container()->data() : QMap<QString, QString>());
    m_tempStore.insert(areaText, entry);
}

bool ParameterEditorWidget::loadFromTemp(ParameterEditorPage *page, const QString &areaText)
{
    const TempEntry entry = m_tempStore.value(areaText);
    if (!page || entry.size() > page->editorWidgets().size())
        return false;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        EditorWidgetBase *editor = page->editorWidgets().at(i);
        QByteArray bytes;
        {
            QObject scratchParent;
            auto *scratch = new PsDataContainer(editor->container()->category(), &scratchParent);
            QList<QPair<QString, QString>> pairs;
            for (auto it = entry.at(i).cbegin(); it != entry.at(i).cend(); ++it)
                pairs.append({it.key(), it.value()});
            scratch->assign(pairs);
            bytes = PsAllParameterHandler::psDataToBinary(scratch);
        }
        assignBulkData(bytes, editor);
    }
    return true;
}

// ---- receiving ----

QList<QByteArray> ParameterEditorWidget::receiveUserBulkData(ParameterEditorPage *page)
{
    if (page->m_category == PS::Sampling && !kyv::ted::data::Sampling::goToBaseAndLoadSampling())
        return {};
    QList<kyv::vyro::comm::BulkDumpData> requests;
    for (EditorWidgetBase *editor : page->editorWidgets())
        requests.append({editor->category(), PS::User, quint32(editor->container()->number())});
    QList<QByteArray> blocks;
    for (const kyv::vyro::comm::BulkDumpData &block : PsDataContainer::keyComm()->receiveBulkData(requests))
        blocks.append(block.data);
    return blocks;
}

bool ParameterEditorWidget::receiveAndAssignUserBulkData(ParameterEditorPage *page)
{
    if (!page)
        return false;
    const QList<QByteArray> blocks = receiveUserBulkData(page);
    if (blocks.size() != page->editorWidgets().size())
        return false;
    for (const QByteArray &block : blocks) {
        if (block.isEmpty())
            return false;
    }
    QStringList unshown;
    QList<qsizetype> fittedSets;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        EditorWidgetBase *editor = page->editorWidgets().at(i);
        // A performance's parts may play tones this model does not have, which no page
        // can show: they are fitted as Open File fits them.
        const qsizetype told = unshown.size();
        assignBulkData(blocks.at(i), editor, nullptr, editor->category() == PS::Patch ? &unshown : nullptr);
        if (unshown.size() > told)
            fittedSets.append(i);
        // The tone's own DSP carries no name of its own: it is named after its algorithm.
        if (m_pcMemType == PS::MemTypeNone && editor->category() == PS::Dsp) {
            if (auto *dsp = qobject_cast<kyv::ted::gui::DspEditorWidget *>(editor))
                dsp->setDataNameByCurrentAlgorithm();
        }
    }
    // The keyboard's edit performance then plays what the page shows; part 1's tone goes
    // out as a choice of it does, so the Tone tab follows.
    for (const qsizetype i : std::as_const(fittedSets))
        parameterEditorSendFittedTones(page->editorWidgets().at(i)->container(), blocks.at(i));
    tellFittedFromKeyboard(unshown);
    return true;
}

void ParameterEditorWidget::assignBulkData(const QByteArray &data, EditorWidgetBase *editorPage,
                                           QStringList *fitted, QStringList *unshown)
{
    {
        kyv::ted::gui::AllSyncDisable noSync;
        QByteArray body = data;
        if (fitted || unshown) {
            // Read and fitted on a set of its own first: the page's set then takes, and
            // tells the other tabs, only the values every holder keeps.
            QObject scratchParent;
            auto *scratch = new PsDataContainer(editorPage->container()->category(), &scratchParent);
            scratch->unlock();
            scratch->setInitialValues(editorPage->container()->initialData());
            PsAllParameterHandler::assignBinaryToPsData(scratch, data);
            QStringList changes;
            if (fitted) {
                changes = kyv::ted::data::fitValuesToRanges(scratch);
                fitted->append(changes);
            }
            QStringList shown;
            if (unshown) {
                shown = ParameterEditorShownFit::fit(editorPage, scratch);
                unshown->append(shown);
            }
            if (!changes.isEmpty() || !shown.isEmpty())
                body = PsAllParameterHandler::psDataToBinary(scratch);
        }
        PsAllParameterHandler::assignBinaryToPsData(editorPage->container(), body);
        editorPage->setPsData(editorPage->container());
        clearUndoBuffer();
    }
    ParameterEditorPage *page = m_pageByCategory.value(m_pcCategory);
    if (!page || !page->m_dataNameLineEdit)
        return;
    if (isLooperTone(m_pcCategory, m_pcMemType, m_pcArea)) {
        const QSignalBlocker quiet(page->m_dataNameLineEdit);
        page->m_dataNameLineEdit->setText(QStringLiteral("Temporary"));
        page->m_dataNameLineEdit->setEnabled(false);
    } else {
        page->m_dataNameLineEdit->setEnabled(true);
    }
}

bool ParameterEditorWidget::reloadKeyboardToPc()
{
    // From the first question for the keyboard's current area on: every request of the
    // receive waits behind the window.
    kyv::vyro::gui::WaitingNotifierWindow wait(this);
    wait.display();
    Category category = PS::NoCategory;
    MemType memType = PS::User;
    int area = -1;
    if (!getKeyboardCurrentState(&category, &memType, &area))
        return false;
    const Category oldCategory = m_pcCategory;
    const MemType oldMemType = m_pcMemType;
    const int oldArea = m_pcArea;
    changePcCurrentArea(category, memType, area);
    if (!receiveAndAssignUserBulkData(m_pageByCategory.value(category))) {
        changePcCurrentArea(oldCategory, oldMemType, oldArea);
        parameterEditorCommunicationError();
        return false;
    }
    const int previousMode = m_rootWidget ? m_rootWidget->reloadMode() : 0;
    if (m_rootWidget)
        m_rootWidget->setReloadMode(0);
    const int dspNumber = getDspNumberIfPatch();
    if (category != oldCategory || memType != oldMemType || area != oldArea)
        emit keyboardCurrentAreaChanged(category, memType, area);
    setDspNumberIfPatch(dspNumber);
    if (m_rootWidget)
        m_rootWidget->setReloadMode(previousMode);
    return true;
}

// ---- sending ----

bool ParameterEditorWidget::reloadPcToKeyboard()
{
    return reloadPcToKeyboard(2);
}

bool ParameterEditorWidget::reloadPcToKeyboard(int reloadMode)
{
    kyv::vyro::gui::WaitingNotifierWindow wait(this);
    wait.display();

    const int dspNumber = getDspNumberIfPatch();
    if (m_pcArea < 0)
        changePcCurrentArea(m_pcCategory, m_pcMemType, 0);
    ParameterEditorPage *page = currentPage();
    if (!page)
        return false;

    if (m_pcCategory == PS::Dsp) {
        const int timbre = kyv::ted::data::ToneCommon::getCurrentPart1Timbre();
        if (timbre < 0) {
            parameterEditorCommunicationError();
            return false;
        }
        // A DSP page showing the other kind of algorithm list than part 1's tone needs
        // would send a DSP the tone cannot use.
        auto *dsp = page->editorWidgets().isEmpty()
            ? nullptr
            : qobject_cast<kyv::ted::gui::DspEditorWidget *>(page->editorWidgets().first());
        if (dsp &&
            ((dsp->algorithmListType() == 1 && timbre != 5) ||
             (dsp->algorithmListType() == 0 && timbre == 5)))
            return false;
    }

    const int previousMode = m_rootWidget ? m_rootWidget->reloadMode() : 0;
    if (m_rootWidget)
        m_rootWidget->setReloadMode(reloadMode);
    const bool switched = changeKeyboardCurrentArea();
    if (m_rootWidget)
        m_rootWidget->setReloadMode(previousMode);
    if (!switched) {
        parameterEditorCommunicationError();
        return false;
    }

    const bool sent = m_pcCategory == PS::Sampling ? reloadPcToKeyboardInternal_Sampling(page)
                                                   : reloadPcToKeyboardInternal_Normal(page);
    // The tabs whose data belongs with this data send theirs too, whatever became of it.
    if (m_rootWidget)
        m_rootWidget->reloadPcToKeyboardDangled(m_pcCategory);
    setDspNumberIfPatch(dspNumber);
    return sent;
}

// ---- sending a sampled tone ----

bool ParameterEditorWidget::reloadPcToKeyboardInternal_Sampling(ParameterEditorPage *page)
{
    using kyv::ted::data::BitPlaceCsvHandler;
    using kyv::ted::data::Sampling;

    EditorWidgetBase *tonePage = nullptr;
    EditorWidgetBase *samplingPage = nullptr;
    QList<EditorWidgetBase *> waveUnits;
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        if (!editor->container())
            continue;
        const Category category = editor->container()->category();
        if (category == PS::Tone && !tonePage)
            tonePage = editor;
        else if (category == PS::Sampling && !samplingPage)
            samplingPage = editor;
        else if (category == PS::WaveParam)
            waveUnits.append(editor);
    }
    if (!samplingPage)
        return false;
    PsDataContainer *sampling = samplingPage->container();
    kyv::ted::comm::KeyboardCommunicatorTed *comm = PsDataContainer::keyComm();
    const quint32 number = quint32(sampling->number());

    if (!Sampling::goToBase())
        return false;

    // The page binds only part of the set; the rest is the keyboard's. Without the
    // keyboard's copy (no reply, or less than a whole set) those parameters would go out
    // as 0 and a stereo tone would turn mono, so nothing is sent then.
    const QByteArray received = comm->receiveBulkData(PS::Sampling, number, PS::User);
    if (received.isEmpty() || received.size() < BitPlaceCsvHandler::bodySize(PS::Sampling)) {
        parameterEditorCommunicationError();
        return false;
    }
    QHash<QString, uint> table = BitPlaceCsvHandler::binaryToPsTableHash(PS::Sampling, received);
    mergeSamplingPageValues(samplingPage, &table);
    const QByteArray merged = BitPlaceCsvHandler::psTableToBinary(
        PS::Sampling, table, PsAllParameterHandler::getDefaultAlignment(PS::Sampling));
    if (!comm->sendBulkData(PS::Sampling, merged, number, PS::User)) {
        parameterEditorCommunicationError();
        return false;
    }
    if (tonePage)
        tonePage->sendAllDataToUserForPublish();

    // The keyboard takes the sampled tone up again only when the performance's sampling
    // number changes: step away and back. A number that cannot be read is not
    // overwritten with a guess (the performance would then play another sampled tone).
    const auto samplingNumber = kyv::PsId::Patch::EtcSamplingNumber;
    bool ok = false;
    const unsigned int current =
        comm->receiveParameter(PS::Patch, samplingNumber.id, 0, 0, {}, PS::User, &ok);
    if (!ok) {
        parameterEditorCommunicationError();
        return false;
    }
    comm->sendParameter(PS::Patch, samplingNumber.id, current == 0 ? 1 : current - 1, 0, 0, {}, PS::User);
    comm->sendParameter(PS::Patch, samplingNumber.id, current, 0, 0, {}, PS::User);

    if (!Sampling::goToBaseAndLoadSampling())
        return false;
    resendSamplingWavePoints(waveUnits);
    resendSamplingEnvelopes(samplingPage);
    return true;
}

void ParameterEditorWidget::mergeSamplingPageValues(EditorWidgetBase *samplingPage,
                                                    QHash<QString, uint> *table)
{
    using kyv::ted::gui::SamplingSplitUnitWidget;
    PsDataContainer *sampling = samplingPage->container();
    const auto keyOfPart = [sampling](QWidget *part, int blockShift) {
        EditorWidgetBase::Block block = EditorWidgetBase::getPsBlockFromParts(part);
        if (!block.isEmpty())
            block[0] = static_cast<unsigned short>(block[0] + blockShift);
        return sampling->getKey(EditorWidgetBase::getPsIdFromParts(part), block,
                                EditorWidgetBase::getPsIndexFromParts(part));
    };
    const auto takeBoundValues = [&](const EditorWidgetBase *unit, bool withPartners) {
        for (const EditorWidgetBase::BoundPart &bound : unit->boundParts()) {
            QWidget *part = bound.row.part ? bound.row.part->asWidget() : nullptr;
            if (!part)
                continue;
            const QString key = keyOfPart(part, 0);
            table->insert(key, sampling->getDataAsPsValue(key));
            const EditorWidgetBase::Block block = EditorWidgetBase::getPsBlockFromParts(part);
            // Parts that already address a right channel (the partner pan) are written
            // as themselves above.
            if (!withPartners || block.isEmpty() || block.first() >= SamplingSplitUnitWidget::VisibleSplits)
                continue;
            const QString partnerKey = keyOfPart(part, SamplingSplitUnitWidget::VisibleSplits);
            // The right channel plays the left one's split, except for its own pan.
            const bool ownValue =
                EditorWidgetBase::getPsIdFromParts(part) == kyv::PsId::Sampling::SplitPan.id;
            table->insert(partnerKey, sampling->getDataAsPsValue(ownValue ? partnerKey : key));
        }
    };

    takeBoundValues(samplingPage, false);
    const bool stereo = sampling->getDataAsPsValue(kyv::PsId::Sampling::LooperChannel.id, {}, 0) != 0;
    if (auto *page = qobject_cast<kyv::ted::gui::SamplingEditorWidget *>(samplingPage)) {
        for (SamplingSplitUnitWidget *split : page->splitUnits())
            takeBoundValues(split, stereo);
    }
}

void ParameterEditorWidget::resendSamplingWavePoints(const QList<EditorWidgetBase *> &waveUnits)
{
    using kyv::ted::gui::SamplingSplitWaveParamUnitWidget;
    // The units of the five visible splits, in split order.
    QList<SamplingSplitWaveParamUnitWidget *> units;
    for (EditorWidgetBase *editor : waveUnits.mid(0, kyv::ted::gui::SamplingSplitUnitWidget::VisibleSplits)) {
        if (auto *unit = qobject_cast<SamplingSplitWaveParamUnitWidget *>(editor))
            units.append(unit);
    }
    // The reloaded wave comes with points of its own, and the keyboard keeps a point in
    // order with its neighbours: every point goes to 0 first, then the stored points
    // return from the last split down, each split's loop end first, so that none is
    // pushed back by a neighbour that still holds an old value.
    for (SamplingSplitWaveParamUnitWidget *unit : units) {
        for (QWidget *part :
             {static_cast<QWidget *>(unit->startPart()), static_cast<QWidget *>(unit->loopPart()),
              static_cast<QWidget *>(unit->endPart())})
            unit->container()->sendData(unit->getPsKeyFromParts(part), QStringLiteral("0"));
    }
    for (auto it = units.crbegin(); it != units.crend(); ++it) {
        SamplingSplitWaveParamUnitWidget *unit = *it;
        for (QWidget *part :
             {static_cast<QWidget *>(unit->endPart()), static_cast<QWidget *>(unit->loopPart()),
              static_cast<QWidget *>(unit->startPart())})
            unit->container()->sendCurrentData(unit->getPsKeyFromParts(part));
    }
}

void ParameterEditorWidget::resendSamplingEnvelopes(EditorWidgetBase *samplingPage)
{
    ParameterEditorSamplingSend::resendEnvelopes(samplingPage->container());
}

bool ParameterEditorWidget::reloadPcToKeyboardInternal_Normal(ParameterEditorPage *page)
{
    QList<PsAllParameterHandler::BulkDumpData> sets;
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        if (editor->isUniqueSendAllDataToUserForPublish())
            editor->sendAllDataToUserForPublish();
        else
            sets.append({editor->container(), PS::User, quint32(editor->container()->number())});
    }
    if (!PsAllParameterHandler::sendAllByBulkDump(sets)) {
        parameterEditorCommunicationError();
        return false;
    }
    if (!kyv::vyro::data::ToneDataCategory::isFamily(m_pcCategory))
        return true;
    // The keyboard takes these over only when they arrive one by one.
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        PsDataContainer *container = editor->container();
        if (container->category() == PS::Tone) {
            for (const auto &id : {kyv::PsId::Tone::LineSelect, kyv::PsId::Tone::SysFxSendRevSend,
                                   kyv::PsId::Tone::SysFxSendChoSend})
                container->sendCurrentData(id.id, {}, 0);
        } else if (container->category() == PS::Synth) {
            container->sendCurrentData(kyv::PsId::Synth::OscOnoff.id, {4}, 0);
        }
    }
    return true;
}

// ---- files, storing, reset and exports ----

namespace {

// The open question of a load, a class of its own so that the modal-dialog seam answers
// it on its own (see setOpenDialog).
class ParameterEditorOpenDialog final : public kyv::vyro::gui::OpenFileDialog
{
public:
    using OpenFileDialog::OpenFileDialog;
};

ParameterEditorWidget::Clock &parameterEditorClock()
{
    static ParameterEditorWidget::Clock clock;
    return clock;
}

QString parameterEditorAskOpenPath(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter)
{
    return ParameterEditorOpenDialog(parent, caption, dir, filter).ask();
}

}  // namespace

void ParameterEditorWidget::setOpenDialog(OpenDialog dialog)
{
    kyv::vyro::gui::OpenFileDialog::answerWith<ParameterEditorOpenDialog>(std::move(dialog));
}

void ParameterEditorWidget::setClock(Clock clock)
{
    parameterEditorClock() = std::move(clock);
}

namespace {

// The sets of a tab as its data file holds them, one per editor page.
QList<ParameterEditorFiles::Set> parameterEditorFileSets(ParameterEditorPage *page)
{
    QList<ParameterEditorFiles::Set> sets;
    for (kyv::ted::gui::EditorWidgetBase *editor : page->editorWidgets())
        sets.append({editor->category(), editor->container()});
    return sets;
}

}  // namespace

QString ParameterEditorWidget::defaultFileName(ParameterEditorPage *page, const QString &extension) const
{
    QString setName;
    if (page && page->m_dataNameLineEdit) {
        // The field commits a pending edit of the name when it loses focus.
        page->m_dataNameLineEdit->clearFocus();
        setName = page->m_dataNameLineEdit->text();
    }
    const Clock clock = parameterEditorClock();
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    return ParameterEditorFiles::defaultFileName(
        setName, kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->unifiedModelName(), now, extension);
}

void ParameterEditorWidget::on_saveToFile_clicked()
{
    ParameterEditorPage *page = currentPage();
    QString filter;
    const QSharedPointer<kyv::vyro::file::ZqFile> file =
        page ? ParameterEditorFiles::dataFile(page->m_category, &filter) : nullptr;
    if (!file)
        return;
    const kyv::vyro::data::DataCategory *dataCategory =
        kyv::vyro::data::DataCategory::fromPsId(page->m_category, 0);
    const QString name = defaultFileName(page, dataCategory->fileExtension());
    const QString folder = ParameterEditorFiles::mainDataDirectory();
    kyv::vyro::etc::Settings::setupDir(folder);
    const QString path = kyv::vyro::etc::SaveFileNameGetter::get(this, tr("Save User Data File"),
                                                                 QDir(folder).filePath(name), filter);
    if (path.isEmpty())
        return;

    kyv::vyro::gui::WaitingNotifierWindow wait(this);
    wait.display();
    // The file holds what the keyboard holds after the edits went out.
    if (m_pcArea >= 0 && !reloadPcToKeyboard())
        return;
    if (!reloadKeyboardToPc())
        return;

    const kyv::vyro::file::FileError::E error =
        ParameterEditorFiles::saveSets(*file, parameterEditorFileSets(page), path);
    if (error != kyv::vyro::file::FileError::None)
        kyv::vyro::gui::MessageDialog::request(error, path);
}

void ParameterEditorWidget::on_loadFromFile_clicked()
{
    ParameterEditorPage *page = currentPage();
    QString filter;
    const QSharedPointer<kyv::vyro::file::ZqFile> file =
        page ? ParameterEditorFiles::dataFile(page->m_category, &filter) : nullptr;
    if (!file)
        return;
    if (page->m_dataNameLineEdit)
        page->m_dataNameLineEdit->clearFocus();
    const QString path = parameterEditorAskOpenPath(this, tr("Open User Data File"),
                                                    ParameterEditorFiles::mainDataDirectory(), filter);
    if (path.isEmpty())
        return;

    kyv::vyro::gui::WaitingNotifierWindow wait(this);
    wait.display();
    const QString fileName = QFileInfo(path).fileName();
    const ParameterEditorFiles::Loaded loaded =
        ParameterEditorFiles::loadSets(*file, path, parameterEditorFileSets(page));
    switch (loaded.fault) {
    case ParameterEditorFiles::Loaded::Fault::Read:
        kyv::vyro::gui::MessageDialog::request(loaded.readError, fileName);
        return;
    case ParameterEditorFiles::Loaded::Fault::Format:
        kyv::vyro::gui::MessageDialog::request(kyv::vyro::gui::MessageDialogType::FileFormat, fileName);
        return;
    case ParameterEditorFiles::Loaded::Fault::None:
        break;
    }

    if (m_pcArea < 0)
        changePcCurrentArea(m_pcCategory, m_pcMemType, 0);
    // A body can carry, within the bits of a value, one past its parameter's range, or one
    // that names nothing the page can show (an algorithm or a tone the keyboard does not
    // have): the page takes the nearest value inside, or the one it shows, so that what it
    // shows, sends, stores, saves and exports is one value.
    QStringList fitted;
    QStringList unshown;
    for (qsizetype i = 0; i < loaded.setOfBody.size(); ++i)
        assignBulkData(loaded.data.at(i), page->editorWidgets().at(loaded.setOfBody.at(i)), &fitted, &unshown);
    // The file's data is not what the area holds: it is marked as an edit is (the sets
    // were filled without sending, which marks nothing by itself).
    setParameterEditedFlag();
    emit syncDspRequired(this);
    reloadPcToKeyboard(2);
    if (fitted.isEmpty() && unshown.isEmpty())
        return;
    // Told once, when the load is done and the please-wait window is gone.
    const QString shownName = kyv::vyro::gui::MessageDialog::oneLine(fileName);
    QStringList notes;
    for (const QString &part : {kyv::ted::data::fittedValuesNote(shownName, fitted),
                                ParameterEditorShownFit::note(shownName, unshown)})
        if (!part.isEmpty())
            notes.append(part);
    const QString note = notes.join(QLatin1Char('\n'));
    QTimer::singleShot(0, this, [note] { kyv::vyro::gui::MessageDialog::showWarning(note); });
}

void ParameterEditorWidget::on_saveToMemory_clicked()
{
    ParameterEditorPage *page = currentPage();
    if (!page)
        return;
    QWidget holder;
    auto *dialog = new EditDataSelector(&holder);
    dialog->setModal(true);
    dialog->hide();
    dialog->setupForUserAreaSelector(page->m_category, m_pcMemType == PS::Store ? m_pcArea : 0);
    if (kyv::vyro::gui::ModalDialogRunner::run(*dialog) != 1)
        return;

    kyv::vyro::gui::WaitingNotifierWindow wait(this);
    wait.display();
    const EditDataSelector::Data chosen = *dialog->m_data;
    // A set without a store area of its own has nowhere to go: nothing is stored.
    const QList<int> areas =
        ParameterEditorAreas::storeAreas(page->m_category, chosen.area, page->editorWidgets().size());
    QList<PsAllParameterHandler::BulkDumpData> sets;
    for (qsizetype i = 0; i < areas.size(); ++i)
        sets.append({page->editorWidgets().at(i)->container(), PS::Store, quint32(areas.at(i))});
    const bool stored = !sets.isEmpty() && PsAllParameterHandler::sendAllByBulkDump(sets);
    if (!stored) {
        parameterEditorCommunicationError();
        return;
    }
    // The keyboard's time to take the stored sets in, waited as its answers are: the
    // window system's events are handled, but nothing of the program runs (no timer, no
    // queued call or signal), which would run inside the store.
    QElapsedTimer settling;
    settling.start();
    for (qint64 left = m_storeSettleWaitMs; left > 0; left = m_storeSettleWaitMs - settling.elapsed()) {
        const int slice = kyv::ted::comm::KeyboardCommunicatorTed::s_waitingSliceMs;
        kyv::vyro::gui::WindowSystemPump::pumpIfDue(slice);
        QThread::msleep(unsigned(std::clamp<qint64>(left, 1, slice)));
    }

    const QString oldText = currentAreaString();
    changePcCurrentArea(Category(chosen.category), PS::Store, chosen.area);
    const QString newText = currentAreaString();
    resetData();
    removeTemp(oldText);
    removeTemp(newText);
    unsetParameterEditedFlag();
}

void ParameterEditorWidget::on_reset_clicked()
{
    if (kyv::vyro::gui::MessageDialog::confirmCurrentDataReset())
        resetData();
}

bool ParameterEditorWidget::resetData()
{
    kyv::vyro::gui::WaitingNotifierWindow wait(this);
    wait.display();
    const QString areaText = currentAreaString();
    const bool hadTemp = m_tempStore.contains(areaText);
    const TempEntry temp = m_tempStore.value(areaText);
    const bool wasEdited = m_parameterEdited;
    removeTemp(areaText);
    unsetParameterEditedFlag();

    const ParameterEditorReselect::Outcome outcome = ParameterEditorReselect::withPerformanceFilterLifted(
        PsDataContainer::keyComm(), m_pcCategory,
        [this] { return onSelectData(m_pcCategory, m_pcMemType, m_pcArea); });
    if (outcome == ParameterEditorReselect::Outcome::FilterUnread)
        showCommunicationError();
    const bool ok = outcome == ParameterEditorReselect::Outcome::Done;
    if (!ok) {
        if (wasEdited)
            setParameterEditedFlag();
        if (hadTemp)
            m_tempStore.insert(areaText, temp);
    }
    return ok;
}

void ParameterEditorWidget::on_exportToToneEditorFile_clicked()
{
    // Shared by every tab for the life of the program.
    static QString lastPath;
    ParameterEditorPage *page = currentPage();
    if (!page)
        return;
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        const QString name = ParameterEditorFiles::categoryName(editor->category());
        const QString path = kyv::vyro::etc::SaveFileNameGetter::get(
            this, QStringLiteral("ExportToToneEditorFile : ") + name, lastPath,
            QStringLiteral("%1 File (*.%2);;Text (*.txt)").arg(name, name.toLower()));
        if (path.isEmpty())
            continue;
        lastPath = QFileInfo(path).absolutePath();
        ParameterEditorFiles::saveSet(editor->container(), path);
    }
}

void ParameterEditorWidget::on_exportToSource_clicked()
{
    static QString lastPath;
    ParameterEditorPage *page = currentPage();
    if (!page)
        return;
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        const Category category = editor->category();
        const QString path = kyv::vyro::etc::SaveFileNameGetter::get(
            this, QStringLiteral("ExportToSource : ") + ParameterEditorFiles::categoryName(category),
            lastPath, QStringLiteral("C Source (*.c);;Text (*.txt)"));
        if (path.isEmpty())
            continue;
        lastPath = QFileInfo(path).absolutePath();
        // The generator reads sets from parameter-set text files. The source is made in
        // memory and written beside the target, which it replaces only whole: a full disk
        // keeps an earlier export as it was. A FIFO or a device at the target is refused
        // before anything opens it (the open of a FIFO waits for a reader).
        QTemporaryFile set;
        QBuffer generated;
        bool written = false;
        if (set.open()) {
            set.close();
            try {
                editor->container()->save(set.fileName());
                kyv::ted::data::CSourceGenerator::generateOne(category, PS::Preset, set.fileName(), &generated,
                                                              true);
                written = kyv::vyro::etc::WholeFileWriter::writeFile(path, generated.data()).isEmpty();
            } catch (const QString &) {
            } catch (QFileDevice::FileError) {
            }
        }
        // The export is what was not written; the message names its file, as every file
        // message does, not the path of a temporary the user never chose.
        if (!written)
            kyv::vyro::gui::MessageDialog::request(kyv::vyro::file::FileError::Write,
                                                   QFileInfo(path).fileName());
    }
}

void ParameterEditorWidget::on_receiveAll_clicked()
{
    ParameterEditorPage *page = currentPage();
    if (!page)
        return;
    for (EditorWidgetBase *editor : page->editorWidgets()) {
        PsDataContainer *container = editor->container();
        // A set with values the keyboard did not give must not pass for the keyboard's.
        if (!PsAllParameterHandler::receiveAll(container, PS::User, 0)) {
            parameterEditorCommunicationError();
            continue;
        }
        const QString path = kyv::vyro::etc::SaveFileNameGetter::get(
            this, ParameterEditorFiles::categoryName(container->category()),
            ParameterEditorFiles::mainDataDirectory(), QString());
        if (path.isEmpty())
            continue;
        ParameterEditorFiles::saveSet(container, path);
    }
}

}  // namespace kyv::ped::gui

#include "moc_parametereditorwidget.cpp"
