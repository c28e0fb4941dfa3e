#pragma once

#include <QList>
#include <QStringList>

namespace kyv::ted::gui {

// The meaning of a multi-function key's three settings, which depends on the key's
// target: for each (target, setting) the display strings, the raw value of each string
// (empty when a string's raw value is its position) and the default raw value. Settings
// are numbered 0, 1 and 2 for the three index parameters.
//
// The tables are built once, on first use from any thread, and shared by every key;
// lists come back as implicitly shared copies. A target outside the table (or a setting
// outside 0 to 2) has no strings, no values and default 0.
class PatchMultiFunctionKeyDelegateData
{
public:
    PatchMultiFunctionKeyDelegateData() = delete;

    static constexpr int IndexCount = 3;

    // Builds the tables if they are not built yet; safe to call from any thread.
    static void setup();

    static QStringList stringList(int target, int index);
    static QList<unsigned int> valueList(int target, int index);
    static unsigned int defaultValue(int target, int index);

    // How many tone-list entries precede the first tone: the default tone's raw value.
    static constexpr unsigned int ToneListLeadEntries = 2;
    // Added to the default tone when a key plays a zone other than the first.
    static constexpr unsigned int ZoneDefaultToneOffset = 100;
};

}  // namespace kyv::ted::gui
