#pragma once

#include "editor/splitpointtype.h"

#include <QList>
#include <QPoint>
#include <QScrollArea>

namespace kyv::ted::gui {

class SplitPointHandle;
class SplitPointScale;

// Five splits of one wave, each with a start, loop and end point, shown as tracks under
// a common scale. Points are normalised positions (point number / resolution); the
// editor keeps them in order inside each split and keeps the splits apart.
class SplitPointEditor : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int SplitCount = 5;

    explicit SplitPointEditor(QWidget *parent = nullptr);

    // Builds the inner widget, the scale and the five tracks; once, before the editor is
    // shown, resized or magnified.
    void initialize();
    void setResolution(unsigned resolution);
    void setValidResolution(unsigned validResolution);
    void updateAllHandlePositionWithMinMax();
    void setContentsEnables(bool enabled);

    unsigned resolution() const { return m_resolution; }
    unsigned validResolution() const { return m_validResolution; }
    double magnification() const { return m_magnification; }
    const QList<SplitPointHandle *> &handles() const { return m_handles; }
    SplitPointScale *scale() const { return m_scale; }

    double getPointAppended(double pos, qint64 n) const;
    double fromPoint(qint64 point) const;

public slots:
    void setSplitPoint(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, double value);
    void setMagnification(double m);

signals:
    void splitPointChanged(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, double value);
    void splitPointChanged(unsigned splitNumber, int type, double value);
    void mouseButtonStateChanged(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, bool down);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void updateAllHandlePositionInfo();
    void onSplitPointChanged(kyv::ted::gui::SplitPointType::E type, double value);
    void showPointToolTip(QPoint globalPos, double pos);
    void onHandleMouseButtonStateChanged(kyv::ted::gui::SplitPointType::E type, bool down);

private:
    void resizeInnerWidget();

    double m_magnification = 1.0;
    SplitPointScale *m_scale;
    QList<SplitPointHandle *> m_handles;
    bool m_updating = false;
    unsigned m_resolution = 0;
    unsigned m_validResolution = 0;
};

}  // namespace kyv::ted::gui
