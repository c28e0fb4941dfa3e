#pragma once

#include <QPair>
#include <QString>

namespace kyv::ted::gui {

// The area label and data name a tone number shows on a tone-select button: the tone's
// timbre category, Preset below 420 or Store above, and its area in that category, read
// exactly as the data-area selector's own buttons read them (a Store name asks the
// keyboard). Shared by the performance part units and the mixer strips.
QPair<QString, QString> toneNumToAreaAndNameText(unsigned int toneNumber);

}  // namespace kyv::ted::gui
