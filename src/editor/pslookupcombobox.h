#pragma once

#include "editor/lookupcombobox.h"

namespace kyv::ted::gui {

// A lookup combo box whose "Open Editor" context action asks for the editor of the
// chosen parameter set (category and name). Pages bind these parts, which replaces the
// context menu by the part's own, so the action only shows on unbound boxes.
class PsLookupComboBox : public LookupComboBox
{
    Q_OBJECT

public:
    explicit PsLookupComboBox(QWidget *parent = nullptr);

    void connectSlot(QObject *receiver, const char *slot);
    void disconnectSlot(QObject *receiver, const char *slot);

    // The parameter-set category the action reports; pages assign it after construction.
    int m_category = 49;  // none

signals:
    void psFileSpecified(int category, QString psFileName);

public slots:
    void onTrigger();

protected:
    void preparePopupView() override;
};

}  // namespace kyv::ted::gui
