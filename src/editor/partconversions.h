#pragma once

#include "editor/editorwidgetbase.h"

#include <QList>

namespace kyv::ted::gui {

class EditorPartsMixin;

// Conversions and scales that rows of more than one page share.

// A raw fine tune shown in cents on a dial of its own scale (-99 to +99, 0 by default):
// the zone and mixer-strip fine tunes.
extern const EditorWidgetBase::ValueConversion fineTuneCents;
extern const EditorWidgetBase::DialScale fineTuneCentsScale;

// The parts one change of `part` changes on a strip (a zone or a mixer strip) whose line
// select moves its volume, pan and reverb send (`lineParts`, in that order) with it.
// `everyStripsLineParts`, when the strip sits on a page of strips, are those parts of
// every strip: a master line select rewrites the same control of all of them, so a
// change of one of them is one step for all.
QList<EditorPartsMixin *> lineSelectUndoLinkage(EditorPartsMixin *part, EditorPartsMixin *lineSelect,
                                                const QList<EditorPartsMixin *> &lineParts,
                                                const QList<QList<EditorPartsMixin *>> *everyStripsLineParts);

}  // namespace kyv::ted::gui
