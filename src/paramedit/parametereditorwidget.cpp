#include "paramedit/parametereditorwidget.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/tonedatacategory.h"
#include "base/types/commandrecords.h"
#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorscopedguards.h"
#include "editor/editorwidgetbase.h"
#include "editors/dsp/dspeditorwidget.h"
#include "paramedit/parametereditorpage.h"
#include "paramedit/parametereditorrootwidget.h"
#include "psdata/areaswitchinfo.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/sampling.h"
#include "psdata/tonecommon.h"
#include "ui/messagedialog.h"
#include "ui/sharedstyle.h"
#include "ui/waitingnotifierwindow.h"
#include "ui_parametereditorwidget.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalBlocker>

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;

namespace {

// Monospace look of the data select button and the data-name field.
QFont parameterEditorFixedFont()
{
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Every keyboard failure of the editor is the one communication message, without detail.
void parameterEditorCommunicationError()
{
    kyv::vyro::gui::MessageDialog::request(1, QVariant());
}

}  // namespace

std::function<int(EditDataSelector *)> ParameterEditorWidget::s_runDataSelector = [](EditDataSelector *dialog) {
    return dialog->exec();
};

ParameterEditorWidget::ParameterEditorWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ParameterEditorWidget>())
{
    m_ui->setupUi(this);

    m_reloadMenu = new QMenu(this);
    connect(m_reloadMenu, &QMenu::aboutToShow, this, &ParameterEditorWidget::setupReloadMenu);
    m_ui->reloadData->setMenu(m_reloadMenu);

    m_ui->dataSelect->setText(currentAreaString());
    m_ui->dataSelect->setStyle(kyv::vyro::gui::sharedFusionStyle());
    m_ui->dataSelect->setFont(parameterEditorFixedFont());

    new QHBoxLayout(m_ui->dataNameBaseWidget);

    connect(m_ui->pages, &QStackedWidget::currentChanged, this, &ParameterEditorWidget::onChangePage);

    m_ui->exportToSource->hide();
    m_ui->exportToToneEditorFile->hide();
}

ParameterEditorWidget::~ParameterEditorWidget() = default;

// ---- the frame ----

void ParameterEditorWidget::setupEditorWidget(EditorWidgetBase *editorPage)
{
    auto *container = new PsDataContainer(editorPage->category(), editorPage);
    editorPage->setStyleSheet(
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->panelStyleSheet(QStringLiteral("QGroupBox")));
    editorPage->setPsData(container);
    editorPage->reloadListItems();
    editorPage->initialize();
    // A page made without a parent must not become a window of its own.
    editorPage->setWindowFlags(Qt::Widget);
    container->unlock();
}

void ParameterEditorWidget::initialize(const QList<ParameterEditorPage *> &pages, const QList<Category> &categories)
{
    for (ParameterEditorPage *page : pages) {
        m_ui->pages->addWidget(page);
        for (EditorWidgetBase *editor : page->m_editorWidgets) {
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
            if (PsDataContainer *container = editor->container())
                connect(container, qOverload<>(&PsDataContainer::changed), this,
                        &ParameterEditorWidget::setParameterEditedFlag);
        }
    }
    for (qsizetype i = 0; i < pages.size() && i < categories.size(); ++i)
        m_pageByCategory.insert(categories.at(i), pages.at(i));
    setUndoRedoButtonEnabled();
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
    for (EditorWidgetBase *editor : page->m_editorWidgets) {
        if (editor->container() && editor->container()->category() == category)
            return editor;
    }
    return nullptr;
}

QString ParameterEditorWidget::currentAreaString() const
{
    if (m_pcArea < 0)
        return tr("Not Selected");
    return kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(m_pcCategory, m_pcMemType, m_pcArea);
}

void ParameterEditorWidget::onChangePage(int index)
{
    auto *page = qobject_cast<ParameterEditorPage *>(m_ui->pages->widget(index));
    if (!page)
        return;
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
    const QFont font = parameterEditorFixedFont();
    edit->setFont(font);
    edit->setMaxLength(12);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edit->setFixedWidth(14 * edit->fontMetrics().horizontalAdvance(QLatin1Char('M')));
    edit->setToolTip(tr("Data Name"));
    edit->show();
}

// ---- area numbers ----

bool ParameterEditorWidget::isLooperTone(Category category, MemType memType, int area)
{
    return category == PS::Sampling && memType == PS::Store && area == 10;
}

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
    for (EditorWidgetBase *editor : page->m_editorWidgets) {
        PsDataContainer *container = editor->container();
        if (!container)
            continue;
        const Category category = container->category();
        container->setPsRelationship(container->memType(), getBaseUserNumber(category) + seen.value(category));
        seen[category] += 1;
    }
}

int ParameterEditorWidget::getPsNumber(Category category, MemType memType, int area,
                                       const kyv::vyro::data::AreaSwitchInfo *info)
{
    using kyv::vyro::data::DataCategory;
    using kyv::vyro::data::ToneDataCategory;
    int number = area;
    if (memType == PS::Store) {
        const auto *tone = dynamic_cast<const ToneDataCategory *>(DataCategory::fromPsId(category, 0));
        number += tone ? tone->uiPresetDataCount() : kyv::vyro::sysex::PS::PsUtility::categoryInfo(category).presetCount;
    } else if (memType == PS::MemTypeNone) {
        return 0;
    }
    return info ? int(info->listIndexToArea(unsigned(number))) : number;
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
    for (QWidget *widget : {static_cast<QWidget *>(m_ui->dataSelect), m_ui->dataNameBaseWidget,
                            static_cast<QWidget *>(m_ui->loadFromFile), static_cast<QWidget *>(m_ui->saveToFile),
                            static_cast<QWidget *>(m_ui->saveToMemory)})
        widget->setVisible(normal);
}

void ParameterEditorWidget::hideWidgetsForMixer()
{
    for (QWidget *widget : {m_ui->dataSelect, m_ui->saveToFile, m_ui->saveToMemory, m_ui->loadFromFile, m_ui->reset})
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
        for (EditorWidgetBase *editor : page->m_editorWidgets)
            editor->removeUndoBufferItemsAfterCurrent();
    }
}

void ParameterEditorWidget::setUndoRedoButtonEnabled()
{
    ParameterEditorPage *page = currentPage();
    if (!page || page->m_editorWidgets.isEmpty())
        return;
    bool undo = false;
    bool redo = false;
    for (EditorWidgetBase *editor : page->m_editorWidgets) {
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
        for (EditorWidgetBase *editor : page->m_editorWidgets) {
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
        for (EditorWidgetBase *editor : page->m_editorWidgets) {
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
        for (EditorWidgetBase *editor : page->m_editorWidgets)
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
    const Category keyboardCategory = info ? info->getPageCategoryFromKeyboard() : PS::NoCategory;
    if (keyboardCategory == PS::NoCategory) {
        parameterEditorCommunicationError();
        return false;
    }
    MemType keyboardMemType = PS::User;
    unsigned int keyboardArea = 0;
    if (!info->getCurrentMemTypeAndAreaFromKeyboard(&keyboardMemType, &keyboardArea)) {
        parameterEditorCommunicationError();
        return false;
    }
    *category = keyboardCategory;
    *memType = keyboardMemType;
    *area = int(keyboardArea);
    return true;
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
        for (EditorWidgetBase *editor : page->m_editorWidgets)
            editor->setDetachedWindowVisibles(visible);
    }
}

void ParameterEditorWidget::removeTemp(const QString &areaText)
{
    m_tempStore.remove(areaText);
}

void ParameterEditorWidget::showMissingEditors(const QString &line)
{
    m_ui->widget->hide();
    auto *label = new QLabel(line);
    label->setAlignment(Qt::AlignCenter);
    m_ui->pages->addWidget(label);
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
        comm->sendParameter(info->category(), info->psId(), number, info->psIndex(), 0, info->psBlock(), PS::User);

    const unsigned int readBack =
        comm->receiveParameter(info->category(), info->psId(), info->psIndex(), 0, info->psBlock(), PS::User, &ok);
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
        m_ui->pages->setCurrentWidget(newPage);
        updateWidgetPsNumber(newPage);
    }
    if (oldPage != newPage) {
        if (oldPage) {
            for (EditorWidgetBase *editor : oldPage->m_editorWidgets)
                editor->setDetachedWindowVisibles(false);
        }
        if (newPage) {
            for (EditorWidgetBase *editor : newPage->m_editorWidgets)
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
    if (m_pcCategory == PS::Dsp && kyv::ted::data::ToneCommon::getCurrentPart1Timbre() == 5)
        return;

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
    if (s_runDataSelector(dialog) == 1) {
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
    for (EditorWidgetBase *editor : page->m_editorWidgets)
        entry.append(editor->container() ? editor->container()->data() : QMap<QString, QString>());
    m_tempStore.insert(areaText, entry);
}

bool ParameterEditorWidget::loadFromTemp(ParameterEditorPage *page, const QString &areaText)
{
    const TempEntry entry = m_tempStore.value(areaText);
    if (!page || entry.size() > page->m_editorWidgets.size())
        return false;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        EditorWidgetBase *editor = page->m_editorWidgets.at(i);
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
    for (EditorWidgetBase *editor : page->m_editorWidgets)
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
    if (blocks.size() != page->m_editorWidgets.size())
        return false;
    for (const QByteArray &block : blocks) {
        if (block.isEmpty())
            return false;
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        EditorWidgetBase *editor = page->m_editorWidgets.at(i);
        assignBulkData(blocks.at(i), editor);
        // The tone's own DSP carries no name of its own: it is named after its algorithm.
        if (m_pcMemType == PS::MemTypeNone && editor->category() == PS::Dsp) {
            if (auto *dsp = qobject_cast<kyv::ted::gui::DspEditorWidget *>(editor))
                dsp->setDataNameByCurrentAlgorithm();
        }
    }
    return true;
}

void ParameterEditorWidget::assignBulkData(const QByteArray &data, EditorWidgetBase *editorPage)
{
    {
        kyv::ted::gui::AllSyncDisable noSync;
        PsAllParameterHandler::assignBinaryToPsData(editorPage->container(), data);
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
    Category category = PS::NoCategory;
    MemType memType = PS::User;
    int area = -1;
    if (!getKeyboardCurrentState(&category, &memType, &area))
        return false;
    kyv::vyro::gui::WaitingNotifierWindow wait(this);
    wait.display();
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
        auto *dsp = page->m_editorWidgets.isEmpty()
                        ? nullptr
                        : qobject_cast<kyv::ted::gui::DspEditorWidget *>(page->m_editorWidgets.first());
        if (dsp && ((dsp->algorithmListType() == 1 && timbre != 5) || (dsp->algorithmListType() == 0 && timbre == 5)))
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

    // Sampled tones need their set merged with the keyboard's copy and the wave loaded
    // again; until that route exists nothing is sent for them.
    const bool sent = m_pcCategory == PS::Sampling ? false : reloadPcToKeyboardInternal_Normal(page);
    // The tabs whose data belongs with this data send theirs too, whatever became of it.
    if (m_rootWidget)
        m_rootWidget->reloadPcToKeyboardDangled(m_pcCategory);
    setDspNumberIfPatch(dspNumber);
    return sent;
}

bool ParameterEditorWidget::reloadPcToKeyboardInternal_Normal(ParameterEditorPage *page)
{
    QList<PsAllParameterHandler::BulkDumpData> sets;
    for (EditorWidgetBase *editor : page->m_editorWidgets) {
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
    for (EditorWidgetBase *editor : page->m_editorWidgets) {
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

}  // namespace kyv::ped::gui
