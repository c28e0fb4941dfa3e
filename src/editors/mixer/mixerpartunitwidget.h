#pragma once

#include "editor/editorwidgetbase.h"
#include "editors/performance/masterlinelinkedstrip.h"

#include <QList>

#include <memory>

namespace Ui {
class MixerPartUnitWidget;
}

namespace kyv::ted::gui {

class MixerEditorWidget;

// One channel strip of the performance mixer: enable, tone, tuning, bend range, DSP
// line, sends, pan and volume of one part, every value at block {part}.
//
// DSP linkage: while the master line select is on, the parts on the DSP line share one
// volume, pan and reverb send. An edit of one of them on a DSP-on part is copied to the
// other DSP-on parts, and a part switched onto the line takes the values of the lowest
// other part on it. Copies are stored but not sent: the keyboard links them itself, so
// only the edit that started them goes out. Undo steps name every strip a copy can touch.
//
// Parts 1 to 4 announce their changes to the performance tab; values from other tabs
// arrive through the WithoutSend slots, stored without being sent or recorded. The
// page's effect unit finds the strips as master-line linked strips, so that one undo
// step of the master line select holds every strip's shared values.
class MixerPartUnitWidget : public EditorWidgetBase, public MasterLineLinkedStrip
{
    Q_OBJECT

public:
    using MemType = kyv::vyro::sysex::PS::MemType;

    MixerPartUnitWidget(int part, MixerEditorWidget *page);
    ~MixerPartUnitWidget() override;

    void initialize() override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    // Volume, pan and reverb send: what DSP-on parts share.
    static const QList<unsigned int> dspOnOffLinkTargetIdList;

    int part() const { return m_part; }
    int linkedStripPart() const override { return m_part; }
    PartsSyncButton *syncButton() const { return m_syncButton; }
    // Volume, pan and reverb send, which a change of the master line select rewrites.
    QList<EditorPartsMixin *> getMasterLineSelectLinkagePartsList() const override;
    // Puts the tone of `area` of the timbre `category` into the part, as a user edit.
    void selectTone(MemType memType, Category category, int area);
    // The strip's control shown to other tabs for a parameter; null for the others.
    EditorPartsMixin *getPartsByPsId(unsigned int psId) const;

signals:
    void allSyncStateChangeRequired(bool on);
    void part1ToneSent();
    void part1234Changed(uint part, uint psId, QString value);
    void dspStateChangedForTone(bool on);

public slots:
    void setSyncButtonState(bool b);
    void setPart1ToneAreaWithoutSend(int toneNumber);
    void setPart1DspLineWithoutSend(bool on);
    void setPart1234DataWithoutSend(uint part, uint psId, QString value);
    void reloadWidgetByPsId(uint psId);

private slots:
    void onToneSelectClicked();
    void setToneNameTextFromToneComboBoxText(QString text);
    void onSentPsData(kyv::vyro::sysex::PS::Category category, uint psId, QVector<unsigned short> block,
                      uint index);

private:
    // The tone number the hidden tone list shows.
    unsigned int currentToneNumber() const;
    bool isDspOn(unsigned short part) const;
    // A value of this strip's part changed.
    void onPartValueChanged(uint psId, const Block &block, uint index);

    std::unique_ptr<Ui::MixerPartUnitWidget> m_ui;
    int m_part;
    MixerEditorWidget *m_page;
    PartsSyncButton *m_syncButton = nullptr;
};

}  // namespace kyv::ted::gui
