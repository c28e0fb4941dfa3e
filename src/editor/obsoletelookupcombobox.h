#pragma once

#include "editor/editorpartscombobox.h"

namespace kyv::ted::gui {

// An editable combo-box part completing the typed text from its items in a pop-up, in
// any letter case. Superseded by LookupComboBox; no page builds it.
class ObsoleteLookupComboBox : public EditorPartsComboBox
{
    Q_OBJECT

public:
    explicit ObsoleteLookupComboBox(QWidget *parent = nullptr);
};

}  // namespace kyv::ted::gui
