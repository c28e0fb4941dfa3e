/*
 * Shows one piano layer: the layer's own parameters on block {layer}, four split units in a row,
 * and a key selector filled from keyNames that no parameter drives. The group box follows the
 * enable check box through syncGroupBoxEnabled, which runs on each state change and once at
 * construction.
 */
#include "toneeditor/pages/pianolayerwidget.h"

#include "ui_pianolayerwidget.h"

#include "catalogue/psids.h"
#include "toneeditor/pages/pianosplitwidget.h"

#include <QHBoxLayout>

namespace kyv::ted::gui {

namespace {

// The octave is key / 12 - 1. So key 0 is "C-1", 60 is "C4", and 127 is 127 % 12 = 7, "G", in
// octave 10 - 1 = 9.
QStringList makeKeyNames()
{
    // Sharps for C# and F#, flats for the other three, as players read them.
    static const char *const pitchClasses[12] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                                 "F#", "G",  "Ab", "A",  "Bb", "B"};
    QStringList names;
    names.reserve(128);
    for (int key = 0; key < 128; ++key)
        names.append(QString::fromLatin1(pitchClasses[key % 12]) + QString::number(key / 12 - 1));
    return names;
}

}  // namespace

const QStringList &PianoLayerWidget::keyNames()
{
    // Built once, on the first call, then shared by every caller.
    static const QStringList names = makeKeyNames();
    return names;
}

PianoLayerWidget::PianoLayerWidget(int layer, EditorWidgetBase *page)
    : EditorWidgetBase(page)
    , m_ui(std::make_unique<Ui::PianoLayerWidget>())
    , m_layer(layer)
{
    m_ui->setupUi(this);
    m_ui->layerGroupBox->setTitle(QStringLiteral("Layer %1").arg(m_layer));
    connect(m_ui->layerEnable, &QCheckBox::stateChanged, this, &PianoLayerWidget::syncGroupBoxEnabled);
    // Applies the current state once, since the signal only reports later changes.
    syncGroupBoxEnabled(m_ui->layerEnable->checkState());
    // The key selector is tied to nothing: it only names the keys.
    m_ui->keySelectComboBox->addItems(keyNames());
    m_ui->keySelectFader->setMinMax(0, quint64(keyNames().size()));
}

PianoLayerWidget::~PianoLayerWidget() = default;

void PianoLayerWidget::initialize()
{
    using namespace kyv::PsId::Piano;
    const Block block{ushort(m_layer)};
    setupParts({
        {m_ui->layerEnable, PianoLayerEnable, block, 0},
        {m_ui->tuneTable, PianoLayerTuneTbl, block, 0},
        {m_ui->semitone, PianoLayerPitchKeycentPitchKey, block, 0},
        {m_ui->cent, PianoLayerPitchKeycentPitchCent, block, 0},
        {m_ui->layerVolume, PianoLayerVolume, block, 0},
        {m_ui->pan, PianoLayerPan, block, 0},
        {m_ui->panKeyScaling, PianoLayerPanKeyscalingTbl, block, 0},
    });

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    for (int split = 0; split < 4; ++split) {
        // Each split gets this layer's index and its own split index 0..3, and is initialized as a
        // sub-unit of the layer.
        auto *unit = new PianoSplitWidget(m_layer, split, this);
        initializeSubUnit(unit);
        layout->addWidget(unit);
    }
    m_ui->splitPanel->setLayout(layout);
}

void PianoLayerWidget::syncGroupBoxEnabled(int checkBoxState)
{
    // A partially checked box leaves the group box as it was.
    if (checkBoxState == Qt::Unchecked)
        m_ui->layerGroupBox->setEnabled(false);
    else if (checkBoxState == Qt::Checked)
        m_ui->layerGroupBox->setEnabled(true);
}

}  // namespace kyv::ted::gui

#include "moc_pianolayerwidget.cpp"
