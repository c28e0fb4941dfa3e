#pragma once

#include <QWidget>

namespace kyv::ted::gui {

class TvaEnvelopeGraph;

// The level ruler of a TvaEnvelopeGraph: ten ticks, no labels.
class TvaEnvelopeGraphVRuler : public QWidget
{
    Q_OBJECT

public:
    explicit TvaEnvelopeGraphVRuler(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TvaEnvelopeGraph *m_graph = nullptr;
};

}  // namespace kyv::ted::gui
