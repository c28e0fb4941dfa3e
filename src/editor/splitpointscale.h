#pragma once

#include <QWidget>

namespace kyv::ted::gui {

// The ruler above the split tracks, labelled in sample points.
class SplitPointScale : public QWidget
{
    Q_OBJECT

public:
    explicit SplitPointScale(QWidget *parent = nullptr);

    unsigned resolution() const { return m_resolution; }
    double validLine() const { return m_validLine; }

    void setResolution(unsigned resolution);
    void setValidLine(double line);
    void setMagnification(double m);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    unsigned m_resolution = 205000;
    double m_validLine = 1.0;
    double m_magnification = 1.0;
};

}  // namespace kyv::ted::gui
