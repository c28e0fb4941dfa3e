#pragma once

#include "editor/editorwidgetbase.h"
#include "editor/splitpointtype.h"

#include <memory>

namespace Ui {
class SamplingSplitUnitWidget;
}

namespace kyv::ted::gui {

class EditorPartsHidden;
class SamplingEditorWidget;

// One split tab of the sampled-tone page: the 25 parameters of one split (block {split}).
// On a stereo tone split n + 5 holds the right channel of split n; the pan dial sets the
// pans of both channels together, and the fine tune is stored through the pitch
// converter. Every other control is an ordinary bound part.
class SamplingSplitUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // Splits the user sees; split n + VisibleSplits is the right channel of split n.
    static constexpr int VisibleSplits = 5;
    static constexpr int CoarseRange = 24;
    static constexpr int FineMaximum = 511;
    static constexpr int FineCentre = 256;
    static constexpr int PanCentre = 64;

    SamplingSplitUnitWidget(int splitNumber, SamplingEditorWidget *editor);
    ~SamplingSplitUnitWidget() override;

    void partsToDefault(EditorPartsMixin *part) override;
    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Sampling; }

    // A point moved in the split-point editor for this split; a variant applies it.
    virtual void setSplitPoint(kyv::ted::gui::SplitPointType::E type, double value);
    virtual void setStereoOrMono(bool stereo);

    int splitNumber() const { return m_splitNumber; }
    bool amILch() const { return m_splitNumber < VisibleSplits; }
    int getPartnerSplitNumber() const
    {
        return amILch() ? m_splitNumber + VisibleSplits : m_splitNumber - VisibleSplits;
    }
    bool stereo() const { return m_stereo; }

signals:
    void pointChanged(unsigned splitNumber, kyv::ted::gui::SplitPointType::E type, double d);
    void pointEditRequired();

protected:
    // The form, for the variants that rearrange it.
    Ui::SamplingSplitUnitWidget *ui() const { return m_ui.get(); }

private:
    // Whether the tone in the container is stereo (its looper channel is not 0).
    bool isStereoTone() const;

    std::unique_ptr<Ui::SamplingSplitUnitWidget> m_ui;
    int m_splitNumber;
    EditorWidgetBase *m_editor;
    bool m_stereo = false;
    // The partner split's pan, which a stereo pan change writes too: bound so that one
    // undo step restores both channels.
    EditorPartsHidden *m_partnerPan;
};

}  // namespace kyv::ted::gui
