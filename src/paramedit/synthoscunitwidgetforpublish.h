#pragma once

#include "editors/synth/synthoscunitwidget.h"

class QTabWidget;

namespace kyv {
class VariantConverter;
}

namespace kyv::vyro::gui {
class DetachableTabWidget;
}

namespace kyv::ted::gui {

class EditorPartsComboBox;

// An oscillator of the Parameter Edit synth page. Its envelopes sit on tabs of the unit
// ("Pitch", "Filter", "Amp", and "Etc" for the kinds that have one) instead of windows,
// and one list, the split UI number (Synth id 3), replaces the base unit's wave/split,
// split number and type controls. EXT has no split list.
class SynthOscUnitWidgetForPublish : public SynthOscUnitWidget
{
    Q_OBJECT

public:
    SynthOscUnitWidgetForPublish(int oscillator, SynthEditorWidget *page);

    void setupForPublish() override;
    void reloadWidget(EditorPartsMixin *part) override;
    void assignItemListToParts(EditorPartsMixin *part) override;
    kyv::ted::data::PsItemStringTable::Delegate *createSplitDelegate() const override;
    void initializeSplitWidget() override;
    unsigned int splitNumberPsId() const override;

    // Shows `value` (a stored UI number's text) in `combo`. A value the list lacks is
    // replaced by the UI number that `converter` gives for the stored split number, or
    // by the list's first item when it gives a negative number; that replacement is
    // stored and sent unless the container is locked.
    static void reloadSplitNumberWidget(QString value, kyv::ted::data::PsDataContainer *container,
                                        EditorPartsComboBox *combo, int oscillator, unsigned int splitNumberPsId,
                                        unsigned int uiNumberPsId, kyv::VariantConverter *converter);
    // Adds `content` at the top left of a new page of `tabs` titled `title`.
    static void addNewTab(QTabWidget *tabs, QWidget *content, const QString &title);

    kyv::vyro::gui::DetachableTabWidget *tabWidget() const { return m_tabWidget; }

public slots:
    void setDetachedWindowVisibles(bool visible) override;

private:
    // A new tab titled `title` holding a group box and its envelope editor side by side.
    void addEnvelopeTab(const QString &title, QWidget *groupBox, QWidget *envelopeEditor);

    kyv::vyro::gui::DetachableTabWidget *m_tabWidget = nullptr;
};

}  // namespace kyv::ted::gui
