// The lamp button's two style sheets, character for character (runs of blanks included).
#pragma once

namespace kyv::lampstyle {

inline constexpr char styleSheetOn[] =
    "QToolButton {     border: 1px solid gray;     border-radius: 6px;     background-color: qlineargradient(spread:pad,            x1:0, y1:1, x2:0, y2:0,            stop:0.0 #80A0FF,            stop:0.5 #FFFFFF,            stop:1.0 #80A0FF);     color: black;     font: normal bold;}";
inline constexpr char styleSheetOff[] =
    "QToolButton {     border: 1px solid gray;     border-radius: 6px;     background-color: qlineargradient(spread:pad,            x1:0, y1:1, x2:0, y2:0,            stop:0.0 #6080c0,            stop:0.5 #90b0f0,            stop:1.0 #6080c0);     color: black;     font: normal bold;}";

}  // namespace kyv::lampstyle
