#pragma once

#include <QAction>

namespace kyv::ted::gui {

class EditorPartsMixin;

// The "Default" context action of a part; carries the part it resets.
class ActionWithEditorParts : public QAction
{
    Q_OBJECT

public:
    explicit ActionWithEditorParts(QObject *parent = nullptr)
        : QAction(parent)
    {
    }

    EditorPartsMixin *part = nullptr;
};

}  // namespace kyv::ted::gui
