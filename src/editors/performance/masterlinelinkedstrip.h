#pragma once

#include <QList>

namespace kyv::ted::gui {

class EditorPartsMixin;

// A part strip of a page other than the performance page (the mixer's sixteen strips)
// whose level controls the master line select moves together with the line switch.
//
// The performance effect unit sits on such a page as a sub-unit. When its master line
// switch changes, it records one undo step that holds the switch and the linked controls
// of every strip of its parent page: it looks through the parent page's sub-units for
// this interface and takes the strips in the order of linkedStripPart(), so a page may
// attach other units (the effect unit itself, a master strip) between them.
//
// A strip class implements it beside EditorWidgetBase:
//
//     class MixerPartUnitWidget : public EditorWidgetBase, public MasterLineLinkedStrip
//
// The effect unit lives in a folder below the mixer's, so it cannot name the strip class;
// this interface is what it knows of it.
class MasterLineLinkedStrip
{
public:
    virtual ~MasterLineLinkedStrip() = default;

    // The performance part the strip edits, 0 to 15.
    virtual int linkedStripPart() const = 0;
    // The strip's volume, pan and reverb-send parts, in this order.
    virtual QList<EditorPartsMixin *> getMasterLineSelectLinkagePartsList() const = 0;

protected:
    MasterLineLinkedStrip() = default;
    MasterLineLinkedStrip(const MasterLineLinkedStrip &) = default;
    MasterLineLinkedStrip &operator=(const MasterLineLinkedStrip &) = default;
};

}  // namespace kyv::ted::gui
