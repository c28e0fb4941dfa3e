#pragma once

#include "editors/performance/patcheditorwidget.h"

namespace kyv::ted::gui {

// The performance page of the Parameter Edit page. Its zone units pick tones through the
// data selector; the tone parameter's list is the plain tone numbering, so a list
// position is a tone number; the "Zone MIDI" tab follows the connected model.
class PatchEditorWidgetForPublish : public PatchEditorWidget
{
    Q_OBJECT

public:
    explicit PatchEditorWidgetForPublish(QWidget *parent = nullptr);

    void reloadListItems_Substance() override;
    // The page's lists (the base page's, with the plain tone numbering), which the Mixer
    // tab reads too: the Parameter Edit mode installs them before it builds either tab.
    static void installPublishItemLists();
    PatchPartUnitWidget *createPartUnitWidget(int part) override;

    // The number of tone numbers: every area count of the Tone category.
    static int toneNumberCount();

    // New data (read from the keyboard, opened from a file) ends the zones' unread mark.
    void setPsData(kyv::ted::data::PsDataContainer *container) override;

signals:
    // Zone 1's tone number reached the keyboard.
    void part1ToneSent();

public slots:
    void changeZoneMidiTabVisibleByKeyboard();
    // While the page holds only its starting data (nothing read from the keyboard or a
    // file yet), the zones' tone buttons say so instead of naming a tone the keyboard
    // may not play. A zone whose tone is chosen or set meanwhile names it.
    void setPartTonesUnread(bool unread);

private:
    bool m_partTonesUnread = false;
};

}  // namespace kyv::ted::gui
