#pragma once

#include <QString>
#include <QStringList>

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {
class EditorWidgetBase;
}

namespace kyv::ped::gui {

// A set read from a data file can hold, inside the bits and the range of a value, one that
// names nothing its page can show: an algorithm the keyboard lacks, a rotary-switch target
// past the algorithm's parameters, a tone the model does not have. The page would show another item than
// the one stored, sent and saved. Each such value becomes the one the page shows for it,
// so that all of them hold one value:
// - an algorithm the keyboard lacks: the page's default algorithm (the one its empty set
//   holds), with that algorithm's default parameters and no rotary-switch target, as a
//   choice of that algorithm gives;
// - a rotary-switch target the algorithm lacks: none ("OFF"), as the page sets it;
// - a part's tone the model does not have: the default tone, which a new performance holds.
class ParameterEditorShownFit
{
public:
    // Fits `set`, a set of the category of `editor` (a tone page, whose tone DSP editor
    // shows its DSP values, a DSP page, or a performance page), to what that page shows,
    // before it shows it; nothing is sent and no change is signalled. Returns one
    // "NAME old -> new" line per value changed.
    static QStringList fit(const kyv::ted::gui::EditorWidgetBase *editor, kyv::ted::data::PsDataContainer *set);
    // The same for the parts' tones of a performance set (category 2) on its way from the
    // keyboard, whichever page takes it; nothing for a set of another category.
    static QStringList fitPartTones(kyv::ted::data::PsDataContainer *set);

    // What the user is told of those values in the set read from `source` (a file's name,
    // or the keyboard's): where they came from, how many and which. Empty when nothing
    // changed.
    static QString note(const QString &source, const QStringList &changes);
    // The note of values the connected keyboard held, named by its model.
    static QString keyboardNote(const QStringList &changes);
};

}  // namespace kyv::ped::gui
