/*
 * Edits the tempo, step sequencer, arpeggio, phrase and looper settings of one performance. Each
 * of the four numbers (step sequence, arpeggio type, phrase, looper) lives in a hidden combo box
 * whose index is the value. The number is changed only through a selector dialog opened by its
 * button, and every index change rewrites that button's text. Two pairs of note lists form key
 * ranges, and the two write hooks keep each pair's low note strictly below its high note before
 * anything is stored.
 */
#include "editors/performance/patchetcsequencesunitwidget.h"

#include "ui_patchetcsequencesunitwidget.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "editor/editdataselector.h"
#include "ui/modaldialogrunner.h"
#include "ui/sharedstyle.h"
#include "ui/waitingnotifierwindow.h"

#include <QFont>

#include <optional>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ped::gui::EditDataSelector;

// This option is passed only for the looper number's button text.
const QString SEQUENCES_UNIT_LOOPER_OPTION = QStringLiteral("LOOPER");

}  // namespace

PatchEtcSequencesUnitWidget::PatchEtcSequencesUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchEtcSequencesUnitWidget>())
{
    m_ui->setupUi(this);
    // The numbers are shown through the buttons' texts only.
    for (QComboBox *number :
         {static_cast<QComboBox *>(m_ui->stepSeqNumber), static_cast<QComboBox *>(m_ui->arpeggioType),
          static_cast<QComboBox *>(m_ui->phraseNumber), static_cast<QComboBox *>(m_ui->looperNumber)})
        number->hide();
    // Area labels and four-character note names line up only in a fixed-pitch font.
    QFont font = kyv::vyro::gui::fixedPitchFont();
    for (QToolButton *button : {m_ui->stepSeqNumberButton, m_ui->arpeggioTypeButton, m_ui->phraseNumberButton,
                                m_ui->looperNumberButton})
        button->setFont(font);
    for (LookupComboBox *notes : {m_ui->arpeggioKeyRangeLow, m_ui->arpeggioKeyRangeHigh,
                                  m_ui->phraseKeyRangeLow, m_ui->phraseKeyRangeHigh})
        notes->setWidgetFont(font);
}

PatchEtcSequencesUnitWidget::~PatchEtcSequencesUnitWidget() = default;

void PatchEtcSequencesUnitWidget::initialize()
{
    // The hidden number combos are bound like the visible widgets, so loading a value moves their
    // index, and the currentIndexChanged handlers below then rewrite the button texts.
    setupParts({
        {m_ui->tempo, PatchId::EtcTempo, {}, 0},
        {m_ui->stepSeqNumber, PatchId::EtcStepseqNumber, {}, 0},
        {m_ui->stepSeqSoloPart, PatchId::EtcStepseqSolopart, {}, 0},
        {m_ui->stepSeqChangeTiming, PatchId::EtcStepseqChange, {}, 0},
        {m_ui->stepSeqKeyShift, PatchId::EtcStepseqStepKeyshift, {}, 0},
        {m_ui->stepSeqPattern, PatchId::EtcStepseqStepPattern, {}, 0},
        {m_ui->arpeggioEnable, PatchId::EtcArpeggioEnable, {}, 0},
        {m_ui->arpeggioHold, PatchId::EtcArpeggioHold, {}, 0},
        {m_ui->arpeggioType, PatchId::EtcArpeggioNumber, {}, 0},
        {m_ui->arpeggioSync, PatchId::EtcArpeggioStepSync, {}, 0},
        {m_ui->arpeggioKeyRangeLow, PatchId::EtcArpeggioKeyrangeLow, {}, 0},
        {m_ui->arpeggioKeyRangeHigh, PatchId::EtcArpeggioKeyrangeHi, {}, 0},
        {m_ui->phraseNumber, PatchId::EtcPhraseNumber, {}, 0},
        {m_ui->keyPlayEnable, PatchId::EtcPhraseEnable, {}, 0},
        {m_ui->phraseKeyRangeLow, PatchId::EtcPhraseKeyrangeLow, {}, 0},
        {m_ui->phraseKeyRangeHigh, PatchId::EtcPhraseKeyrangeHi, {}, 0},
        {m_ui->looperNumber, PatchId::EtcSamplingNumber, {}, 0},
    });
}

// Indexes below the category's preset count are preset areas, and the rest are store areas counted
// from 0; with a preset count of 50, index 53 gives store area 3.
void PatchEtcSequencesUnitWidget::indexToAreaAndMemType(Category category, int index, int &area,
                                                        MemType &memType)
{
    const int presets = PS::PsUtility::categoryInfo(category).presetCount;
    if (index < presets) {
        area = index;
        memType = PS::Preset;
    } else {
        area = index - presets;
        memType = PS::Store;
    }
}

void PatchEtcSequencesUnitWidget::execDataSelect(Category category, QComboBox *numberCombo)
{
    if (!numberCombo)
        return;
    // The dialog dies with this widget, whichever way the selection ends.
    QWidget owner;
    // The dialog is parented to a local widget, so every return below destroys both of them.
    auto *dialog = new EditDataSelector(&owner);

    EditDataSelector::Data record;
    const kyv::vyro::data::DataCategory *dataCategory = kyv::vyro::data::DataCategory::fromPsId(category, 0);
    // Presets are counted here from the current keyboard's preset list. Without a data category
    // the count is 0, and the current index is passed as a store area unchanged.
    const int presetNames = dataCategory
        ? int(kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->getPresetDataList(dataCategory).size())
        : 0;
    const int current = numberCombo->currentIndex();
    record.category = int(category);
    if (current < presetNames) {
        record.memType = PS::Preset;
        record.area = current;
    } else {
        record.memType = PS::Store;
        record.area = current - presetNames;
    }
    // The looper number opens the selector in its looper state; every other category uses the
    // plain state.
    if (category == PS::Sampling)
        dialog->setStateForLooper(&record);
    else
        dialog->setState(&record);

    // Only a result of 1 that comes with chosen data goes on; a cancel leaves the combo, and so
    // the stored number, as it was.
    const int result = kyv::vyro::gui::ModalDialogRunner::run(*dialog);
    if (result != 1 || !dialog->m_data)
        return;
    const EditDataSelector::Data &chosen = *dialog->m_data;
    // This turns the choice back into a combo index using the category's preset count; with a
    // count of 50, store area 3 becomes index 53.
    const int index = chosen.memType == PS::Preset
        ? chosen.area
        : chosen.area + PS::PsUtility::categoryInfo(category).presetCount;
    // A row the list has no value for (a longer selector list) changes nothing.
    if (index < 0 || index >= numberCombo->count())
        return;
    // The button names the chosen area, a user area by the name the keyboard holds: that
    // choice waits as a keyboard wait, so the windows answer the window system meanwhile
    // and what the user clicks or types during it is refused instead of carried out later.
    std::optional<kyv::vyro::gui::WaitingNotifierWindow> keyboardWait;
    if (chosen.memType == PS::Store)
        keyboardWait.emplace();
    // The index change rewrites the button text through its handler while the wait window, when
    // one was made, is still up; the window closes when this function returns.
    numberCombo->setCurrentIndex(index);
}

void PatchEtcSequencesUnitWidget::setDataSelectButtonText(int index, Category category, QToolButton *button)
{
    // A negative index, such as a cleared list, leaves the button's text as it was.
    if (index < 0 || !button)
        return;
    int area = 0;
    MemType memType = PS::Preset;
    indexToAreaAndMemType(category, index, area, memType);
    const QStringList options =
        category == PS::Sampling ? QStringList{SEQUENCES_UNIT_LOOPER_OPTION} : QStringList();
    const QPair<QString, QString> text =
        EditDataSelector::getDataSelectorButtonText(category, memType, area, options);
    button->setText(text.first + QLatin1Char('\n') + text.second);
}

// Either list of a pair yields both lists of that pair; any other widget returns false and leaves
// low and high untouched.
bool PatchEtcSequencesUnitWidget::keyRangePair(QWidget *part, QComboBox *&low, QComboBox *&high) const
{
    if (part == m_ui->arpeggioKeyRangeLow || part == m_ui->arpeggioKeyRangeHigh) {
        low = m_ui->arpeggioKeyRangeLow;
        high = m_ui->arpeggioKeyRangeHigh;
        return true;
    }
    if (part == m_ui->phraseKeyRangeLow || part == m_ui->phraseKeyRangeHigh) {
        low = m_ui->phraseKeyRangeLow;
        high = m_ui->phraseKeyRangeHigh;
        return true;
    }
    return false;
}

bool PatchEtcSequencesUnitWidget::setPsDataValueFromPartsWithResult(QWidget *part, QString value)
{
    QComboBox *low = nullptr;
    QComboBox *high = nullptr;
    // The check applies only to a range pair that is out of order, meaning low is at or above
    // high.
    if (keyRangePair(part, low, high) && low->currentIndex() >= high->currentIndex()) {
        // A range out of order at an end of the note list leaves no note to move the
        // other list to: nothing is stored and both lists show the stored range again.
        const bool noRoom =
            part == low ? high->currentIndex() - 1 < 0 : low->currentIndex() + 1 >= high->count();
        if (noRoom) {
            // Both lists are reloaded from the stored range, and false reports that nothing was
            // stored.
            reloadSpecificWidget(dynamic_cast<EditorPartsMixin *>(low));
            reloadSpecificWidget(dynamic_cast<EditorPartsMixin *>(high));
            return false;
        }
    }
    // An in-order range, or any other widget, is stored by the base.
    return EditorWidgetBase::setPsDataValueFromPartsWithResult(part, value);
}

void PatchEtcSequencesUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    QComboBox *low = nullptr;
    QComboBox *high = nullptr;
    // The low note stays strictly below the high note: the list just changed moves next
    // to the other one, and that move stores the corrected note.
    if (keyRangePair(part, low, high) &&
        EditorPartsComboBox::modifyLowHighRelation(qobject_cast<EditorPartsComboBox *>(part),
                                                   qobject_cast<EditorPartsComboBox *>(low),
                                                   qobject_cast<EditorPartsComboBox *>(high)))
        return;
    // An in-order pair and every widget that is not a key range reach the plain store here.
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

// Each button opens the selector for its own category, acting on its own hidden number combo.
void PatchEtcSequencesUnitWidget::on_stepSeqNumberButton_clicked()
{
    execDataSelect(PS::StepSeq, m_ui->stepSeqNumber);
}

void PatchEtcSequencesUnitWidget::on_arpeggioTypeButton_clicked()
{
    execDataSelect(PS::ArpeggioDir, m_ui->arpeggioType);
}

void PatchEtcSequencesUnitWidget::on_phraseNumberButton_clicked()
{
    execDataSelect(PS::PhraseDir, m_ui->phraseNumber);
}

void PatchEtcSequencesUnitWidget::on_looperNumberButton_clicked()
{
    execDataSelect(PS::Sampling, m_ui->looperNumber);
}

// Each hidden combo's index change renames its button in that combo's category.
void PatchEtcSequencesUnitWidget::on_stepSeqNumber_currentIndexChanged(int index)
{
    setDataSelectButtonText(index, PS::StepSeq, m_ui->stepSeqNumberButton);
}

void PatchEtcSequencesUnitWidget::on_arpeggioType_currentIndexChanged(int index)
{
    setDataSelectButtonText(index, PS::ArpeggioDir, m_ui->arpeggioTypeButton);
}

void PatchEtcSequencesUnitWidget::on_phraseNumber_currentIndexChanged(int index)
{
    setDataSelectButtonText(index, PS::PhraseDir, m_ui->phraseNumberButton);
}

void PatchEtcSequencesUnitWidget::on_looperNumber_currentIndexChanged(int index)
{
    setDataSelectButtonText(index, PS::Sampling, m_ui->looperNumberButton);
}

}  // namespace kyv::ted::gui

#include "moc_patchetcsequencesunitwidget.cpp"
