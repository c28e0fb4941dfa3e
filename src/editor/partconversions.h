#pragma once

#include "editor/editorwidgetbase.h"

#include <QList>
#include <QString>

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

// Two faders, coarse and fine, on one stored value (pair rows): a pitch in semitones and
// 1/512 semitones (an instrument's, a wave's), and a pitch envelope level around its
// centre. The faders' values are their raw positions; a stored text that is no number
// shows as 0. "Default" on one fader of `pitchKeyCentFaders` (a wave's pitch) centres
// both, the whole pitch's default; on one of the other two (an instrument's pitch, a pitch
// envelope level) it sets only that fader to what the default shows in it and keeps the
// other's share, so that resetting the fine tune keeps the semitones.
extern const EditorWidgetBase::PairConversion pitchKeyCentFaders;
extern const EditorWidgetBase::PairConversion pitchKeyCentFadersShareDefaults;
extern const EditorWidgetBase::PairConversion pitchEnvelopeLevelFaders;
// Their faders' scales, each starting at its centre, which is also its default: a pitch's
// coarse fader from 0 (a wave's; an instrument's starts at 1) and its fine fader; a pitch
// envelope level's coarse fader, from 1 as its lowest semitone is shown from the one
// above, and its fine fader.
extern const EditorWidgetBase::DialScale pitchKeyCentCoarseScale;
extern const EditorWidgetBase::DialScale pitchKeyCentFineScale;
extern const EditorWidgetBase::DialScale pitchEnvelopeCoarseScale;
extern const EditorWidgetBase::DialScale pitchEnvelopeFineScale;

}  // namespace kyv::ted::gui
