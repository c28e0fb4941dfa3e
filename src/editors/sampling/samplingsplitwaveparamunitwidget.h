#pragma once

#include "catalogue/psutility.h"
#include "editor/editorwidgetbase.h"
#include "editor/splitpointtype.h"

#include <QSet>

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

class EditorPartsDial2;

// The start, loop and end points of one split's wave (a wave-parameter set, block {0}).
// Dials run over a scale of 410000 points; each write makes the keyboard load the wave
// first, stores and sends the point, and, while the unit is visible, reads the point
// back and takes what the keyboard kept. Every change of a point is announced as a
// normalised position for the split-point editor (split = set number mod 5).
class SamplingSplitWaveParamUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    static constexpr int DialMaximum = 410000;
    static constexpr int WheelStep = 100;
    static constexpr double StereoScale = 205000.0;
    static constexpr double MonoScale = 410000.0;
    // Sets above this number are not the user tone's and never load the wave.
    static constexpr int LastWaveCheckedSet = 9;

    explicit SamplingSplitWaveParamUnitWidget(QWidget *parent = nullptr);
    ~SamplingSplitWaveParamUnitWidget() override;

    void initialize() override;
    void reload() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    bool setPsDataValueFromPartsWithResult(QWidget *part, QString value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::WaveParam; }

    bool waveFormatCheckRequired() const;
    void setStereoOrMono(bool stereo);
    bool stereo() const { return m_stereo; }
    void setSplitPointFromExternal(kyv::ted::gui::SplitPointType::E type, double value);

    EditorPartsDial2 *startPart() const { return m_startPart; }
    EditorPartsDial2 *loopPart() const { return m_loopPart; }
    EditorPartsDial2 *endPart() const { return m_endPart; }
    // The dial of a point kind; null for any other kind.
    EditorPartsDial2 *pointPart(kyv::ted::gui::SplitPointType::E type) const;

signals:
    void pointChanged(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, double d);

public slots:
    void performMouseButtonToSplitPointParts(kyv::ted::gui::SplitPointType::E type, bool down);

private:
    // A point of the first block changed in `container`.
    void onPointChanged(kyv::ted::data::PsDataContainer *container, kyv::ted::gui::SplitPointType::E type);
    EditorPartsDial2 *setupPointWidget(kyv::vyro::sysex::PS::ParamId id);
    bool isPointPart(const QWidget *part) const;
    bool isLoopPart(const QWidget *part) const;
    double scale() const { return m_stereo ? StereoScale : MonoScale; }
    unsigned splitNumber() const;
    // Shows the stored point in its dial without asking the keyboard anything.
    void showStoredPoint(EditorPartsDial2 *dial);

    EditorPartsDial2 *m_startPart = nullptr;
    EditorPartsDial2 *m_loopPart = nullptr;
    EditorPartsDial2 *m_endPart = nullptr;
    QSet<QWidget *> m_pointWidgets;
    bool m_settingFromExternal = false;
    // Mono until told otherwise, as the split-point unit starts.
    bool m_stereo = false;
    bool m_waveFormatCheck = true;
    // Set when the last point write was refused, so that it records no undo step.
    bool m_writeRefused = false;
};

}  // namespace kyv::ted::gui
