/*
 * Drives the Points tab. The split-point editor's point edits and mouse-button states are passed
 * on as this unit's own signals, and incoming split points go straight to the editor.
 * setStereoOrMono and setSamplingFreq store the wave's layout and rate: the layout sets the
 * editor's resolution, and both rebuild the format label. The zoom buttons scale the magnification
 * by one step each way and keep the scroll position proportional.
 */
#include "editors/sampling/samplingsplitpointunitwidget.h"

#include "ui_samplingsplitpointunitwidget.h"

#include "editor/editorpageregistry.h"

#include <QScrollBar>

namespace kyv::ted::gui {

SamplingSplitPointUnitWidget::SamplingSplitPointUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::SamplingSplitPointUnitWidget>())
{
    m_ui->setupUi(this);
    // Zero falls below 1.2, so the unit starts at MinMagnification with reduction disabled and
    // expansion enabled.
    setMaginification(0);
}

SamplingSplitPointUnitWidget::~SamplingSplitPointUnitWidget() = default;

void SamplingSplitPointUnitWidget::initialize()
{
    // The editor makes its own contents widget (rows and bars) here.
    m_ui->splitPoints->initialize();
    // The name is set only when the editor has made a contents widget.
    if (QWidget *contents = m_ui->splitPoints->widget())
        contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    connect(m_ui->splitPoints,
            qOverload<unsigned, SplitPointType::E, double>(&SplitPointEditor::splitPointChanged), this,
            &SamplingSplitPointUnitWidget::splitPointChanged);
    connect(m_ui->splitPoints, &SplitPointEditor::mouseButtonStateChanged, this,
            &SamplingSplitPointUnitWidget::mouseButtonStateChanged);
    // Both zoom buttons take this unit's style.
    m_ui->expansion->setStyle(style());
    m_ui->reduction->setStyle(style());
}

void SamplingSplitPointUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

void SamplingSplitPointUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    EditorWidgetBase::reloadWidget(part);
}

void SamplingSplitPointUnitWidget::setSplitPoint(unsigned splitNumber, SplitPointType::E type, double value)
{
    m_ui->splitPoints->setSplitPoint(splitNumber, type, value);
}

void SamplingSplitPointUnitWidget::setStereoOrMono(bool stereo)
{
    m_stereo = stereo;
    // A stereo wave uses 205000 points and a mono one 410000.
    m_ui->splitPoints->setResolution(stereo ? StereoResolution : MonoResolution);
    updateWaveFormatText();
}

void SamplingSplitPointUnitWidget::setSamplingFreq(unsigned int value)
{
    m_samplingFreq = value;
    updateWaveFormatText();
}

void SamplingSplitPointUnitWidget::setMaginification(double m)
{
    m_magnification = m;
    // The small margin lets a zoom that lands on the top by rounding reach it without
    // switching the button off; the next step does.
    if (m - 0.2 > MaxMagnification) {
        m_magnification = MaxMagnification;
        m_ui->expansion->setEnabled(false);
    } else {
        m_ui->expansion->setEnabled(true);
    }
    // Anything under 1.2 snaps to 1.0: 1.4 / 1.4 gives 1.0 and disables reduction, while 1.96 /
    // 1.4 = 1.4 keeps it enabled.
    if (m_magnification < 1.2) {
        m_magnification = MinMagnification;
        m_ui->reduction->setEnabled(false);
    } else {
        m_ui->reduction->setEnabled(true);
    }

    // Keep the same part of the wave in view: the scroll position stays proportional.
    QScrollBar *bar = m_ui->splitPoints->horizontalScrollBar();
    // Read before the zoom changes the scroll range.
    const int value = bar->value();
    const int maximum = bar->maximum();
    m_ui->splitPoints->setMagnification(m_magnification);
    // A maximum of 0 means nothing was scrollable, so the view goes to the start. Otherwise value
    // 50 of 100, with a new maximum of 300, becomes 150.
    if (maximum == 0)
        bar->setValue(bar->minimum());
    else
        bar->setValue(static_cast<int>(double(value) / double(maximum) * double(bar->maximum())));
}

void SamplingSplitPointUnitWidget::on_expansion_clicked()
{
    // One step enlarges by a factor of 1.4; the clamp in setMaginification caps the result.
    setMaginification(m_magnification * MagnificationStep);
}

void SamplingSplitPointUnitWidget::on_reduction_clicked()
{
    setMaginification(m_magnification / MagnificationStep);
}

void SamplingSplitPointUnitWidget::updateWaveFormatText()
{
    // Any rate other than 42819 is shown as 21 kHz.
    const QString rate =
        m_samplingFreq == SamplingFreq42k ? QStringLiteral("42kHz") : QStringLiteral("21kHz");
    const QString layout = m_stereo ? QStringLiteral("Stereo") : QStringLiteral("Mono");
    m_ui->waveFormat->setText(rate + QLatin1Char(' ') + layout);
}

// Registered as a unit of the sampling page.
ZQ_REGISTER_EDITOR_UNIT_OF(SamplingSplitPointUnitWidget, SamplingEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_samplingsplitpointunitwidget.cpp"
