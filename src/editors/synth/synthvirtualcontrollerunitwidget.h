#pragma once

#include "editor/editorwidgetbase.h"

#include <QMenu>
#include <QPointer>

#include <memory>

namespace Ui {
class SynthVirtualControllerUnitWidget;
}

namespace kyv::ted::gui {

class EditorPartsHidden;
class SynthEditorWidget;

// The editor of one of the eight virtual controllers of a solo-synth tone (block =
// controller number): source, depth and one destination. The destination is a pair of
// parameters, the target parameter and the target's block (oscillator 0 to 5, 6 for all
// oscillators, LFO 0 or 1, else 0); a menu button edits both at once. Every leaf of its
// menu carries "block|NAME" or "block|NAME|element" in its "VALUE" property: the text
// before the first "|" is the block's display string, the rest the parameter's. The
// block has no control of its own; an invisible part holds it.
class SynthVirtualControllerUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    SynthVirtualControllerUnitWidget(int controllerNumber, SynthEditorWidget *page);
    ~SynthVirtualControllerUnitWidget() override;

    void partsToDefault(EditorPartsMixin *part) override;
    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    void reloadWidget(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Synth; }

    // The menu of every destination, a new QMenu with `parent` as its parent; remembers
    // its "All OSC" submenu.
    QMenu *createDestinationMenu(QWidget *parent);
    // The ten keys that reach every oscillator at once, in menu order.
    static QStringList allOscKeyStrings();

    int controllerNumber() const { return m_controllerNumber; }
    QMenu *allOscMenu() const { return m_allOscMenu; }

public slots:
    // Offers the all-oscillator destinations only when the current model takes them.
    // Hiding removes nothing: a stored all-oscillator destination is still shown.
    void setAllOscMenuVisibleByKeyboard();

private:
    Block controllerBlock() const { return {static_cast<unsigned short>(m_controllerNumber)}; }
    bool isDestinationPart(EditorPartsMixin *part) const;

    std::unique_ptr<Ui::SynthVirtualControllerUnitWidget> m_ui;
    const int m_controllerNumber;
    EditorPartsHidden *m_indexPart;
    QPointer<QMenu> m_allOscMenu;
};

}  // namespace kyv::ted::gui
