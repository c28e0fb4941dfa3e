#pragma once

#include <QWidget>

namespace kyv::ted::gui {

class TvaEnvelopeGraph;

// The drawing area of a TvaEnvelopeGraph: the envelope's segments in a colour each.
class TvaEnvelopeGraphMain : public QWidget
{
    Q_OBJECT

public:
    explicit TvaEnvelopeGraphMain(QWidget *parent = nullptr);

    // Seconds to the last point, as of the last paint with steps; -1 before.
    double totalTime() const { return m_totalTime; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TvaEnvelopeGraph *m_graph = nullptr;
    double m_totalTime = -1.0;
};

}  // namespace kyv::ted::gui
