#pragma once

#include <QWidget>

namespace kyv::ted::gui {

class TvaEnvelopeGraph;

// The time ruler of a TvaEnvelopeGraph: a tick every 50 pixels labelled in seconds.
class TvaEnvelopeGraphHRuler : public QWidget
{
    Q_OBJECT

public:
    explicit TvaEnvelopeGraphHRuler(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TvaEnvelopeGraph *m_graph = nullptr;
};

}  // namespace kyv::ted::gui
