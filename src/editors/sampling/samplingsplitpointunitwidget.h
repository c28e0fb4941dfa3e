#pragma once

#include "editor/editorwidgetbase.h"
#include "editor/splitpointtype.h"

#include <memory>

namespace Ui {
class SamplingSplitPointUnitWidget;
}

namespace kyv::ted::gui {

// The "Points" tab of the sampled-tone page: the split-point editor with a row of start,
// loop and end bars per visible split, the wave format of the tone and two zoom buttons.
// It binds nothing; positions travel as normalised values of the point scale (205000
// points on a stereo tone, 410000 on a mono one).
class SamplingSplitPointUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // The value the keyboard stores for a 42 kHz wave; every other value means 21 kHz.
    static constexpr unsigned int SamplingFreq42k = 42819;
    static constexpr unsigned int StereoResolution = 205000;
    static constexpr unsigned int MonoResolution = 410000;
    static constexpr double MinMagnification = 1.0;
    static constexpr double MaxMagnification = 500.0;
    static constexpr double MagnificationStep = 1.4;

    explicit SamplingSplitPointUnitWidget(QWidget *parent = nullptr);
    ~SamplingSplitPointUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::WaveParam; }

    void setStereoOrMono(bool stereo);
    void setSamplingFreq(unsigned int value);
    void setMaginification(double m);

    double magnification() const { return m_magnification; }
    unsigned int samplingFreq() const { return m_samplingFreq; }
    bool stereo() const { return m_stereo; }

signals:
    void splitPointChanged(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, double value);
    void mouseButtonStateChanged(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, bool down);

public slots:
    void setSplitPoint(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, double value);

private slots:
    void on_expansion_clicked();
    void on_reduction_clicked();

private:
    void updateWaveFormatText();

    std::unique_ptr<Ui::SamplingSplitPointUnitWidget> m_ui;
    double m_magnification = MinMagnification;
    // Until the page's first reload the unit describes what its form shows, a 42 kHz
    // mono wave.
    unsigned int m_samplingFreq = SamplingFreq42k;
    bool m_stereo = false;
};

}  // namespace kyv::ted::gui
