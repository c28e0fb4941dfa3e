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

signals:
    // Zone 1's tone number reached the keyboard.
    void part1ToneSent();

public slots:
    void changeZoneMidiTabVisibleByKeyboard();
};

}  // namespace kyv::ted::gui
