#include "paramedit/synthoscunitwidgetforpublish.h"

#include "ui_synthoscunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpartscombobox.h"
#include "editors/synth/synthenvelopeeditorwidget.h"
#include "paramedit/synthoscsplituinumberdelegate.h"
#include "paramedit/variantconverter.h"
#include "psdata/psdatacontainer.h"
#include "ui/detachabletabwidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QSignalBlocker>
#include <QSpacerItem>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;

constexpr int OSC_UNIT_PCM1 = 2;
constexpr int OSC_UNIT_EXT = 4;
constexpr int OSC_UNIT_NOISE = 5;

// A split number (Synth id 2) to the UI number that stands for it; -1 when none does.
class OscUnitSplitToUiNumber : public kyv::VariantConverter
{
public:
    QVariant execute(QVariant value) override
    {
        const QHash<unsigned int, unsigned int> &reverse = SynthOscSplitUiNumberDelegate::splitReverseHash();
        const auto found = reverse.constFind(value.toUInt());
        return found == reverse.constEnd() ? QVariant(-1) : QVariant(qint64(found.value()));
    }
};

}  // namespace

SynthOscUnitWidgetForPublish::SynthOscUnitWidgetForPublish(int oscillator, SynthEditorWidget *page)
    : SynthOscUnitWidget(oscillator, page)
{
    // The three envelope editors go into the unit's tabs at once.
    placeSubUnitWindowsInPage();
}

unsigned int SynthOscUnitWidgetForPublish::splitNumberPsId() const
{
    return SynthId::OscSplitUiNumber.id;
}

kyv::ted::data::PsItemStringTable::Delegate *SynthOscUnitWidgetForPublish::createSplitDelegate() const
{
    return new SynthOscSplitUiNumberDelegate;
}

void SynthOscUnitWidgetForPublish::initializeSplitWidget()
{
    // The wave/split selection and the type stay unbound: the UI number decides both.
    if (oscillator() == OSC_UNIT_EXT)
        return;
    setupParts({{ui()->splitNumber, SynthId::OscSplitUiNumber, oscBlock(), 0}});
}

void SynthOscUnitWidgetForPublish::assignItemListToParts(EditorPartsMixin *part)
{
    // One delegate serves every oscillator: it must be told whose list is asked for.
    if (part->asWidget() == ui()->splitNumber)
        kyv::ted::data::PsItemStringTable::s_instance.setDelegateMode({PS::Synth, splitNumberPsId()},
                                                                      container(), oscBlock(), 0);
    SynthOscUnitWidget::assignItemListToParts(part);
}

void SynthOscUnitWidgetForPublish::addEnvelopeTab(const QString &title, QWidget *groupBox,
                                                  QWidget *envelopeEditor)
{
    // The holder takes its place in the tabs while it is empty: every move of a filled
    // holder would re-polish all the dials and lists in it once more.
    auto *content = new QWidget;
    addNewTab(m_tabWidget, content, title);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(groupBox);
    if (envelopeEditor) {
        row->addWidget(envelopeEditor);
        envelopeEditor->setWindowFlags(Qt::Widget);
        envelopeEditor->show();
    }
}

void SynthOscUnitWidgetForPublish::addNewTab(QTabWidget *tabs, QWidget *content, const QString &title)
{
    // Into the tabs first, while the page is empty (see addEnvelopeTab).
    auto *page = new QWidget;
    tabs->addTab(page, title);
    auto *grid = new QGridLayout(page);
    grid->addWidget(content, 0, 0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 1);
}

void SynthOscUnitWidgetForPublish::setupForPublish()
{
    const int osc = oscillator();
    ui()->splitWaveSelect->hide();
    ui()->type->hide();
    if (osc == OSC_UNIT_EXT) {
        ui()->splitNumberLabel->hide();
        ui()->splitNumber->hide();
    } else if (osc == OSC_UNIT_NOISE) {
        ui()->splitNumberLabel->setText(QStringLiteral("Noise Type"));
    }
    // The frames that held the three groups with their envelope window buttons: the
    // groups and the envelopes move to the tabs below.
    for (QWidget *frame : {ui()->groupBox_5, ui()->groupBox_4, ui()->groupBox_7})
        frame->hide();

    m_tabWidget = new kyv::vyro::gui::DetachableTabWidget(this);
    m_tabWidget->setProperty("ID", QStringLiteral("SynthOsc%1Edit").arg(osc + 1));

    if (osc != OSC_UNIT_NOISE)
        addEnvelopeTab(QStringLiteral("Pitch"), ui()->pitchGroupBox, pitchEnvelopeEditor());
    addEnvelopeTab(QStringLiteral("Filter"), ui()->filterGroupBox, filterEnvelopeEditor());
    addEnvelopeTab(QStringLiteral("Amp"), ui()->ampGroupBox, ampEnvelopeEditor());
    if (osc < OSC_UNIT_PCM1 || osc == OSC_UNIT_EXT)
        addEnvelopeTab(QStringLiteral("Etc"),
                       osc == OSC_UNIT_EXT ? ui()->extOscEtcWidget : ui()->synthOscEtcWidget, nullptr);

    if (QLayout *own = layout())
        own->addWidget(m_tabWidget);
    // Attaching fixed the unit's minimum at its size with every group shown; the tabs
    // are what it holds now.
    setMinimumSize(0, 0);
    setMinimumSize(sizeHint());
    resize(sizeHint());
    EditorWidgetBase::setupForPublish();
}

void SynthOscUnitWidgetForPublish::setDetachedWindowVisibles(bool visible)
{
    if (m_tabWidget)
        m_tabWidget->setDetachedWindowVisibles(visible);
    SynthOscUnitWidget::setDetachedWindowVisibles(visible);
}

void SynthOscUnitWidgetForPublish::reloadWidget(EditorPartsMixin *part)
{
    if (part->asWidget() != ui()->splitNumber) {
        SynthOscUnitWidget::reloadWidget(part);
        return;
    }
    OscUnitSplitToUiNumber converter;
    reloadSplitNumberWidget(getPsData(part), container(), ui()->splitNumber, oscillator(),
                            SynthId::OscSplitNumber.id, SynthId::OscSplitUiNumber.id, &converter);
}

void SynthOscUnitWidgetForPublish::reloadSplitNumberWidget(
    QString value, kyv::ted::data::PsDataContainer *container, EditorPartsComboBox *combo, int oscillator,
    unsigned int splitNumberPsId, unsigned int uiNumberPsId, kyv::VariantConverter *converter)
{
    if (!combo)
        return;
    // Only the store below may write: the box's own change request would store and
    // send the replacement a second time.
    const QSignalBlocker quietBox(combo);
    const auto exactItem = [combo](const QString &text) {
        return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    };
    if (exactItem(value) >= 0) {
        combo->setValueFromString(value);
        return;
    }
    if (!container || !converter || combo->count() == 0)
        return;
    const QVector<unsigned short> block{static_cast<unsigned short>(oscillator)};
    const unsigned int splitNumber = container->getDataAsPsValue(splitNumberPsId, block, 0);
    const qint64 uiNumber = converter->execute(QVariant(splitNumber)).toLongLong();
    int item = 0;
    if (uiNumber >= 0) {
        // A UI number of another oscillator kind has no name here; its decimal text
        // would be read as a list position, so the first item stands in for it too.
        item = exactItem(container->psValueToString(container->category(), uiNumberPsId,
                                                    static_cast<unsigned int>(uiNumber), block, 0));
        item = qMax(item, 0);
    }
    combo->setCurrentIndex(item);
    if (combo->currentIndex() < 0)
        return;
    const QString key = kyv::ted::data::PsDataContainer::getKey(
        container->category(), combo->property("PSID").toUInt(), EditorWidgetBase::getPsBlockFromParts(combo),
        combo->property("PSINDEX").toUInt());
    container->setData(key, combo->currentText());
}

}  // namespace kyv::ted::gui

#include "moc_synthoscunitwidgetforpublish.cpp"
