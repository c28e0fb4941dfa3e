#pragma once

#include "editor/editorwidgetbase.h"

namespace kyv::ted::gui {

// The editor page that holds a PitchEnvelopeGraph: it tells the graph which parameters
// its steps come from, so the graph can scale them by their attribute maxima. An editor
// page like any other: its category is the base's.
class PitchEnvelopeEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PitchEnvelopeEditorWidget(QWidget *parent = nullptr)
        : EditorWidgetBase(parent)
    {
    }
    // The parameter ids of a step's level and rate.
    virtual unsigned levelId() const = 0;
    virtual unsigned rateId() const = 0;
};

}  // namespace kyv::ted::gui
