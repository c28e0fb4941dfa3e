/*
 * A dialog that lists the areas of one data category in one memory type and returns the chosen
 * row. Preset names come from the current keyboard model's list and are cached per model and
 * category. User names start as placeholders and are read from the keyboard one area at a time,
 * each reply asking for the next area. setState, setStateForLooper and the setupFor calls shape
 * the dialog before it is shown, and OK copies the choice into m_data. The static
 * getDataSelectorButtonText reads one button's label and name directly; a NameReadOnce scope lets
 * repeated reads of the same name reuse the first answer.
 */
#include "editor/editdataselector.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/tonedatacategory.h"
#include "base/types/commandrecords.h"
#include "catalogue/psids.h"
#include "comm/individualparametercommand.h"
#include "comm/keyboardcommunicator.h"
#include "psdata/psdatacontainer.h"
#include "ui/sharedstyle.h"
#include "ui_editdataselector.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidgetItem>

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::vyro::data::DataCategory;
using kyv::vyro::data::KeyboardInfo;
using kyv::vyro::data::ToneDataCategory;

namespace {
// Placeholder for a user area whose name has not arrived yet; onPsDataGot replaces it.
const QString LoadingDescription = QStringLiteral("<Loading>");
const QString EmptyDescription = QStringLiteral("<Empty>");
// Shown for an area whose read still failed after every retry.
const QString ErrorDescription = QStringLiteral("<Error>");
// Name of the extra sampled-tone row that follows the store areas; getDataSelectorButtonText uses
// it for area 10.
const QString LooperToneName = QStringLiteral("Temporary");
// Passing this option makes areaNumberToUiString label rows as U:<area>.
const QString LooperOption = QStringLiteral("LOOPER");

// A tone family is recognised by its ToneDataCategory type.
bool isToneCategory(const DataCategory *category)
{
    return qobject_cast<const ToneDataCategory *>(category) != nullptr;
}

// The names read while a NameReadOnce stands, by the category selected for the read and
// the store number. GUI thread only, as the reads are.
int editDataSelectorNameScopes = 0;
// A function-local static, built on first use and shared by every dialog.
QHash<QPair<unsigned, unsigned>, QString> &editDataSelectorNamesRead()
{
    static QHash<QPair<unsigned, unsigned>, QString> names;
    return names;
}

}  // namespace

// m_data starts as memory type 1, category 9, area 0 with empty texts (the order on_ok_clicked
// fills); setState(nullptr) falls back to it.
EditDataSelector::EditDataSelector(QWidget *parent)
    : QDialog(parent)
    , m_data(new Data{1, 9, 0, QString(), QString()})
    , m_ui(new Ui_EditDataSelector)
{
    m_ui->setupUi(this);
    m_ui->preset->setChecked(true);
    m_ui->soloSynth->setChecked(true);
    // The special memory row is shown only after setupForDsp.
    m_ui->special->hide();
    for (QRadioButton *b : {m_ui->special, m_ui->preset, m_ui->user})
        connect(b, &QRadioButton::clicked, this, &EditDataSelector::onSelectMemory);
    setupTimbreRadioButton(m_ui->soloSynth, PS::Synth);
    setupTimbreRadioButton(m_ui->vornLayer, PS::LayerTone);
    setupTimbreRadioButton(m_ui->drawbarOrgan, PS::Drawbar);
    setupTimbreRadioButton(m_ui->pcm, PS::Melody);
    setupTimbreRadioButton(m_ui->pcmDrum, PS::Drum);
    setupTimbreRadioButton(m_ui->userWave, PS::Sampling);
    // Layer and drawbar stay hidden, but their buttons remain in m_timbreButtons, so setState can
    // still check them.
    m_ui->vornLayer->hide();
    m_ui->drawbarOrgan->hide();

    QHeaderView *header = m_ui->dataList->header();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(0, 20);
    // Column 1 fits nine 'M' characters plus 10 pixels; column 0 holds only the edited mark.
    header->resizeSection(1, QFontMetrics(header->font()).horizontalAdvance(QLatin1Char('M')) * 9 + 10);

    setWindowTitle(tr("Performance Data Selector"));
    setWindowFlags((Qt::Dialog | windowFlags()) & ~Qt::WindowContextHelpButtonHint);
}

EditDataSelector::~EditDataSelector()
{
    delete m_data;
}

// The category is kept as a property so that onSelectTimbre can learn it from sender().
void EditDataSelector::setupTimbreRadioButton(QRadioButton *button, Category category)
{
    button->setProperty("category", int(category));
    connect(button, &QRadioButton::clicked, this, &EditDataSelector::onSelectTimbre);
    m_timbreButtons.insert(category, button);
}

// Special maps to MemTypeNone and user to Store; any other state is Preset. memTypeToRadioButton
// is the inverse, sending any other value to the preset button.
int EditDataSelector::selectedMemType() const
{
    if (m_ui->special->isChecked())
        return PS::MemTypeNone;
    if (m_ui->user->isChecked())
        return PS::Store;
    return PS::Preset;
}

QRadioButton *EditDataSelector::memTypeToRadioButton(int memType) const
{
    if (memType == PS::MemTypeNone)
        return m_ui->special;
    if (memType == PS::Store)
        return m_ui->user;
    return m_ui->preset;
}

void EditDataSelector::setState(const Data *d)
{
    // A null Data means the last accepted choice kept in m_data.
    if (!d)
        d = m_data;
    // A hidden dialog is being reopened, so name reads may go out again.
    if (isHidden())
        m_closed = false;
    m_category = Category(d->category);
    memTypeToRadioButton(d->memType)->setChecked(true);
    // A category without a timbre button hides the whole timbre group.
    if (QRadioButton *button = m_timbreButtons.value(m_category)) {
        m_ui->timbreGroupBox->show();
        button->setChecked(true);
    } else {
        m_ui->timbreGroupBox->hide();
    }
    const DataCategory *category = DataCategory::fromPsId(m_category, 0);
    // An unknown category also gets the tone title.
    if (!category || isToneCategory(category))
        setWindowTitle(tr("Tone Data Selector"));
    else
        setWindowTitle(category->name() + tr(" Data Selector"));
    // The current area is chosen; with none (or one the list does not hold) the first
    // row is, so that OK always takes a row.
    const int area = d->area;
    switchDataList(category, area >= 0 ? area : 0);
    if (QTreeWidgetItem *current = m_ui->dataList->currentItem()) {
        current->setSelected(true);
        m_ui->dataList->scrollToItem(current);
    }
}

void EditDataSelector::setStateForLooper(const Data *d)
{
    // Set before setState so that the list it builds has LOOPER labels and no extra temporary-tone
    // row. setState then runs first, so that the title and groups set here override its own.
    m_looperMode = true;
    setState(d);
    setWindowTitle(tr("Looper Data Selector"));
    m_ui->timbreGroupBox->hide();
    m_ui->memTypeGroupBox->hide();
}

void EditDataSelector::setupForDsp()
{
    m_ui->special->setText(tr("Tone"));
    m_ui->special->show();
}

void EditDataSelector::setupForEtcPartToneSelection()
{
    // Only the enabled state changes; a button that is already checked stays checked.
    for (Category c : {PS::Synth, PS::LayerTone, PS::Drawbar})
        if (QRadioButton *button = m_timbreButtons.value(c))
            button->setEnabled(false);
}

void EditDataSelector::setupForUserAreaSelector(Category category, int area)
{
    m_ui->memTypeGroupBox->hide();
    m_ui->timbreGroupBox->hide();
    m_ui->user->setChecked(true);
    m_category = category;
    // Column 0, the edited mark, is hidden for this use.
    m_ui->dataList->setColumnHidden(0, true);
    const DataCategory *dataCategory = DataCategory::fromPsId(category, 0);
    if (!dataCategory || isToneCategory(dataCategory))
        setWindowTitle(tr("Select User Tone Area"));
    else
        setWindowTitle(tr("Select User ") + dataCategory->name() + tr(" Area"));
    switchDataList(dataCategory, area);
    // A sampled tone can only be stored back to its own area.
    if (category == PS::Sampling) {
        // Every other row is disabled; with an area outside the list, all rows are.
        for (int i = 0; i < m_ui->dataList->topLevelItemCount(); ++i) {
            if (i == area)
                continue;
            QTreeWidgetItem *item = m_ui->dataList->topLevelItem(i);
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
    }
}

void EditDataSelector::assignEditedInfo(const QSet<QString> &areaTexts)
{
    m_editedAreaTexts = areaTexts;
}

QString EditDataSelector::areaNumberToUiString(Category category, MemType memType, int area,
                                               const QStringList &options)
{
    // Looper rows are numbered U:0, U:1 and on, instead of the model's labels.
    if (options.contains(LooperOption))
        return QStringLiteral("U:") + QString::number(area);
    // Needs a current keyboard model in sm_nowKeyboard.
    return KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(category, memType, area);
}

QStringList EditDataSelector::presetDataList(const DataCategory *category) const
{
    if (!category)
        return {};
    // One cache for every dialog, keyed by the model's MX number and the category name; the mutex
    // guards concurrent lookups and insertions.
    static QHash<QPair<QString, QString>, QStringList> dataListHash;
    static QMutex m;
    const KeyboardInfo *model = KeyboardInfo::sm_nowKeyboard;
    const QPair<QString, QString> key(model->mxNumber(), category->name());
    QMutexLocker locker(&m);
    auto it = dataListHash.constFind(key);
    // Only the first lookup of a pair asks the model; later ones return the stored list.
    if (it == dataListHash.constEnd())
        it = dataListHash.insert(key, model->getPresetDataList(category));
    return it.value();
}

QStringList EditDataSelector::specialDataList(const DataCategory *category) const
{
    // Only the DSP category has a special entry, the single Tone-DSP row.
    if (category && category->psId() == PS::Dsp)
        return {QStringLiteral("Tone-DSP")};
    return {};
}

void EditDataSelector::switchDataList(const DataCategory *category, int row)
{
    QTreeWidget *list = m_ui->dataList;
    list->clear();
    // Forgetting the requested areas lets the new list read every user name again.
    m_requestedAreas.clear();
    if (!category)
        return;
    const Category psId = category->psId();
    QStringList names;
    // User memory is the case where neither special nor preset is checked; only then are names
    // read from the keyboard.
    const bool readUserNames = !m_ui->special->isChecked() && !m_ui->preset->isChecked();
    if (m_ui->special->isChecked()) {
        names = specialDataList(category);
    } else if (m_ui->preset->isChecked()) {
        names = presetDataList(category);
    } else {
        // One placeholder per store area. A sampled-tone list outside looper mode gets one more
        // row, the temporary tone.
        const int count = PS::PsUtility::categoryInfo(psId).storeCount;
        for (int i = 0; i < count; ++i)
            names.append(LoadingDescription);
        if (psId == PS::Sampling && !m_looperMode)
            names.append(LooperToneName);
    }

    const QStringList options = m_looperMode ? QStringList{LooperOption} : QStringList();
    QFont font = kyv::vyro::gui::fixedPitchFont();
    for (int i = 0; i < names.size(); ++i) {
        const QString label = areaNumberToUiString(psId, MemType(selectedMemType()), i, options);
        auto *item = new QTreeWidgetItem(list);
        // Rows whose label is among the edited area texts get the ! mark.
        item->setText(0, m_editedAreaTexts.contains(label) ? QStringLiteral("!") : QString());
        item->setText(1, label);
        item->setText(2, names.at(i));
        for (int c = 0; c < 3; ++c)
            item->setFont(c, font);
    }
    const int count = list->topLevelItemCount();
    // A list with nothing to choose (there are no preset sampled tones) offers no OK.
    m_ui->ok->setEnabled(count > 0);
    if (count > 0) {
        // A row past the end is clamped to the last one, e.g. row 12 in a list of 10 becomes 9; a
        // negative row leaves no current item.
        if (row >= count)
            row = count - 1;
        if (row >= 0)
            list->setCurrentItem(list->topLevelItem(row));
    }

    // The retry count restarts, and the read chain begins at area 0 and advances as each reply
    // arrives.
    if (readUserNames) {
        m_closed = false;
        m_errorRetryCount = 0;
        goToNextPsDataGetting(psId, 0);
    }
}

// Requests the name of one user area. The queued reply reaches onPsDataGot on the GUI thread,
// which asks for the next area, so the reads normally go out one after another.
void EditDataSelector::goToNextPsDataGetting(Category category, int area)
{
    // A negative or already requested area, or a closed dialog, sends nothing, which ends the
    // chain.
    if (area < 0 || m_requestedAreas.contains(area) || m_closed)
        return;
    // Past the last store area the chain ends, so the extra temporary-tone row is never read.
    if (area >= PS::PsUtility::categoryInfo(category).storeCount)
        return;
    const DataCategory *dataCategory = DataCategory::fromPsId(category, area);
    auto *comm = kyv::vyro::comm::KeyboardCommunicator::instance();
    if (!dataCategory || !comm)
        return;
    // Marked before the request, so that the same area is not asked for again until a retry
    // removes it.
    m_requestedAreas.insert(area);
    // The list row is turned into the keyboard's base store number for the category's area data.
    comm->beginPsDataGetting(
        dataCategory->areaDataCategory(), unsigned(dataCategory->uiStoreAreaToBaseArea(area)), PS::Store,
        this, SLOT(onPsDataGot(QVariant)), kyv::vyro::comm::CommandQueue::Normal, Qt::QueuedConnection);
}

void EditDataSelector::onPsDataGot(QVariant value)
{
    // Replies that arrive after a switch to preset or special, or after closing, are dropped.
    if (m_ui->preset->isChecked() || m_ui->special->isChecked() || m_closed)
        return;
    if (!value.canConvert<kyv::vyro::comm::AreaData>())
        return;
    const auto data = value.value<kyv::vyro::comm::AreaData>();
    Category category = Category(data.category);
    int row = int(data.number);
    // A tone reply carries the base store number; it is mapped back to its timbre family and that
    // family's list row.
    if (category == PS::Tone) {
        const DataCategory *timbre = DataCategory::fromPsId(PS::Tone, row);
        if (!timbre)
            return;
        category = timbre->psId();
        row = timbre->baseStoreAreaToUiArea(row);
    }
    // For a reply from a category the list no longer shows, area 0 of the current category is
    // asked for. That request does nothing when the area was already requested.
    if (category != m_category) {
        goToNextPsDataGetting(m_category, 0);
        return;
    }
    QTreeWidgetItem *item = m_ui->dataList->topLevelItem(row);
    if (data.errorCode != kyv::vyro::comm::CommandErrorCode::None) {
        // A failure is retried by forgetting the area and asking again, until MaxErrorRetries
        // failures have been counted. The count resets after any successful reply.
        if (m_errorRetryCount < MaxErrorRetries) {
            ++m_errorRetryCount;
            m_requestedAreas.remove(row);
            goToNextPsDataGetting(category, row);
        } else if (item) {
            // With the retries used up, the row shows <Error>.
            item->setText(2, ErrorDescription);
        }
    } else {
        // An area that holds no data shows <Empty>.
        if (item)
            item->setText(2, data.exists ? data.name : EmptyDescription);
        m_errorRetryCount = 0;
    }
    // Also reached after a retry, so the next area is requested next to the repeated one.
    goToNextPsDataGetting(category, row + 1);
}

void EditDataSelector::on_ok_clicked()
{
    const QModelIndex index = m_ui->dataList->currentIndex();
    QTreeWidgetItem *item = m_ui->dataList->currentItem();
    // Nothing is taken without a current row.
    if (!index.isValid() || !item)
        return;
    *m_data = Data{selectedMemType(), int(m_category), m_ui->dataList->indexOfTopLevelItem(item),
                   item->text(1), item->text(2)};
    // Closing a dialog rejects it, which would announce a cancel after OK; accept() closes
    // with the one result. No name reads go out once the choice is made.
    m_closed = true;
    accept();
}

void EditDataSelector::on_cancel_clicked()
{
    // Stops further name reads before the dialog is rejected.
    m_closed = true;
    reject();
}

void EditDataSelector::onSelectMemory()
{
    // Switching memory rebuilds the list for the current category, starting at row 0.
    switchDataList(DataCategory::fromPsId(m_category, 0), 0);
}

void EditDataSelector::onSelectTimbre()
{
    if (QObject *s = sender())
        m_category = Category(s->property("category").toInt());
    switchDataList(DataCategory::fromPsId(m_category, 0), 0);
}

void EditDataSelector::showEvent(QShowEvent *event)
{
    // Centres the dialog on the primary screen's available area each time it is shown.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void EditDataSelector::closeEvent(QCloseEvent *event)
{
    // Closing through the window frame also stops the read chain.
    m_closed = true;
    QDialog::closeEvent(event);
}

QPair<QString, QString> EditDataSelector::getDataSelectorButtonText(Category category, MemType memType,
                                                                    int area)
{
    return getDataSelectorButtonText(category, memType, area, QStringList());
}

QPair<QString, QString> EditDataSelector::getDataSelectorButtonText(Category category, MemType memType,
                                                                    int area, const QStringList &options)
{
    // MemTypeNone gives an empty label and an empty name.
    if (memType == PS::MemTypeNone)
        return {};
    const bool preset = memType == PS::Preset;
    // Any memory type other than Preset is labelled as Store.
    const QString label = areaNumberToUiString(category, preset ? PS::Preset : PS::Store, area, options);
    QString name;
    const DataCategory *dataCategory = DataCategory::fromPsId(category, 0);
    if (preset) {
        const QStringList list =
            dataCategory ? KeyboardInfo::sm_nowKeyboard->getPresetDataList(dataCategory) : QStringList();
        // An area beyond the model's list has no name.
        if (area >= 0 && area < list.size())
            name = list.at(area);
    } else if (category == PS::Sampling && area == 10) {
        name = LooperToneName;
    } else if (auto *comm = kyv::ted::data::PsDataContainer::keyComm(); comm && dataCategory) {
        const unsigned storeNumber = unsigned(dataCategory->uiStoreAreaToBaseArea(area));
        // Any tone family is selected as the Tone category with the family's base store number,
        // and the cache uses the same pair as its key.
        const unsigned selectCategory =
            ToneDataCategory::isFamily(category) ? unsigned(PS::Tone) : unsigned(category);
        const QPair<unsigned, unsigned> readKey(selectCategory, storeNumber);
        // Inside a NameReadOnce scope, a name already read is returned without asking the
        // keyboard.
        if (editDataSelectorNameScopes > 0 && editDataSelectorNamesRead().contains(readKey))
            return {label, editDataSelectorNamesRead().value(readKey)};
        // Selects memory, category and number, then reads the name as two runs of eight values
        // from indices 0 and 8.
        comm->sendParameter(PS::System, PsId::System::PsMemory, PS::Store, 0, 0, {}, PS::User);
        comm->sendParameter(PS::System, PsId::System::PsCategory, selectCategory, 0, 0, {}, PS::User);
        comm->sendParameter(PS::System, PsId::System::PsNumber, storeNumber, 0, 0, {}, PS::User);
        const QVector<unsigned int> first =
            comm->receiveParameters(PS::System, PsId::System::CurrentPsName, 0, 7, 0, {}, PS::User);
        QVector<unsigned int> second;
        // The second run is asked for only when the first one answered.
        if (!first.isEmpty())
            second = comm->receiveParameters(PS::System, PsId::System::CurrentPsName, 8, 7, 0, {}, PS::User);
        if (!first.isEmpty() && !second.isEmpty()) {
            using kyv::vyro::comm::IndividualParameterCommand;
            // Only the second half is trimmed: "ABCDEFGH" and "  IJ    " give "ABCDEFGHIJ", while
            // spaces in the first eight characters stay.
            name = IndividualParameterCommand::vectorToString(first) +
                IndividualParameterCommand::vectorToString(second).trimmed();
            // A single & on a button would make a mnemonic.
            name.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // A failed read is not cached, so the next call in the scope asks the keyboard again.
            if (editDataSelectorNameScopes > 0)
                editDataSelectorNamesRead().insert(readKey, name);
        }
    }
    return {label, name};
}

EditDataSelector::NameReadOnce::NameReadOnce()
{
    // Scopes nest; the cache lives while at least one scope stands.
    ++editDataSelectorNameScopes;
}

EditDataSelector::NameReadOnce::~NameReadOnce()
{
    // When the last scope ends, every cached name is cleared.
    if (--editDataSelectorNameScopes == 0)
        editDataSelectorNamesRead().clear();
}

}  // namespace kyv::ped::gui

#include "moc_editdataselector.cpp"
