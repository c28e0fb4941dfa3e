#pragma once

#include "catalogue/psutility.h"

#include <QWidget>

namespace kyv::ted::gui {

// The page that holds a PitchEnvelopeGraph: it tells the graph which parameters its
// steps come from, so the graph can scale them by their attribute maxima.
class PitchEnvelopeEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PitchEnvelopeEditorWidget(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    // The parameter-set category of the page.
    virtual kyv::vyro::sysex::PS::Category category() const = 0;
    // The parameter ids of a step's level and rate.
    virtual unsigned levelId() const = 0;
    virtual unsigned rateId() const = 0;
};

}  // namespace kyv::ted::gui
