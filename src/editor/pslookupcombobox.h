#pragma once

#include "editor/lookupcombobox.h"

class QAction;
#include <type_traits>

namespace kyv::ted::gui {

// A lookup combo box whose "Open Editor" context action asks for the editor of the
// chosen parameter set (category and name). A bound box shows the part's own context
// menu; it offers the action there too, where the request is heard: the box has a
// category, its request is connected, and its page's request reaches a host.
class PsLookupComboBox : public LookupComboBox
{
    Q_OBJECT

public:
    explicit PsLookupComboBox(QWidget *parent = nullptr);

    void connectSlot(QObject *receiver, const char *slot);
    void disconnectSlot(QObject *receiver, const char *slot);
    void setAppendixContextMenu() override;
    // Whether "Open Editor" leads anywhere now (see above).
    bool opensEditor() const;
    // The same by member pointer: `method` is a signal or slot of `receiver` taking
    // (int, QString), checked when it is compiled.
    template<typename Receiver, typename Method>
    requires std::is_member_function_pointer_v<Method> QMetaObject::Connection connectSlot(Receiver *receiver,
                                                                                           Method method)
    {
        return connect(this, &PsLookupComboBox::psFileSpecified, receiver, method);
    }

    // The parameter-set category the action reports; pages assign it after construction.
    int m_category = 49;  // none

signals:
    void psFileSpecified(int category, QString psFileName);

public slots:
    void onTrigger();

protected:
    void preparePopupView() override;

private:
    QAction *m_openEditor = nullptr;
    bool m_openEditorInPartMenu = false;
};

}  // namespace kyv::ted::gui
