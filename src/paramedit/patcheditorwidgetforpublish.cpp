/*
 * The publish variant of the patch editor page. It creates publish part units and forwards their
 * part-1 tone sends as its own signal, and it fills the item lists with a plain tone numbering for
 * the zones' tone select buttons. It shows the zone MIDI tab according to the current keyboard,
 * and it clears the part units' unread-tone mark once a data container is set.
 */
#include "paramedit/patcheditorwidgetforpublish.h"

#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "editor/editorpageregistry.h"
#include "paramedit/patchpartunitwidgetforpublish.h"
#include "psdata/psitemstringtable.h"

#include <QStringList>

namespace kyv::ted::gui {

PatchEditorWidgetForPublish::PatchEditorWidgetForPublish(QWidget *parent)
    : PatchEditorWidget(parent)
{
}

int PatchEditorWidgetForPublish::toneNumberCount()
{
    namespace PS = kyv::vyro::sysex::PS;
    const PS::PsCategoryInfo &tones = PS::PsUtility::categoryInfo(PS::Tone);
    // Tone numbers run through all four memory kinds of the Tone category, so the count is their
    // sum.
    return int(tones.presetCount + tones.userCount + tones.storeCount + tones.fourthCount);
}

PatchPartUnitWidget *PatchEditorWidgetForPublish::createPartUnitWidget(int part)
{
    auto *unit = new PatchPartUnitWidgetForPublish(part, this);
    // Each unit's part-1 tone send leaves this page as the page's own part1ToneSent signal.
    connect(unit, &PatchPartUnitWidgetForPublish::part1ToneSent, this, &PatchEditorWidgetForPublish::part1ToneSent);
    return unit;
}

void PatchEditorWidgetForPublish::reloadListItems_Substance()
{
    installPublishItemLists();
}

void PatchEditorWidgetForPublish::installPublishItemLists()
{
    installItemLists(kyv::ted::data::PsItemStringTable::s_instance);
    // The zones' tone lists stay hidden behind their select buttons; a plain numbering
    // makes the list position the tone number the buttons work with.
    QStringList numbers;
    const int count = toneNumberCount();
    numbers.reserve(count);
    for (int tone = 0; tone < count; ++tone)
        numbers.append(QString::number(tone));
    // Entry i reads "i" (position 5 shows "5"), stored for the Patch category's part tone number
    // item.
    kyv::ted::data::PsItemStringTable::s_instance.assign({kyv::vyro::sysex::PS::Patch, kyv::PsId::Patch::SgPartToneNum.id},
                                                         numbers);
}

void PatchEditorWidgetForPublish::changeZoneMidiTabVisibleByKeyboard()
{
    changeZoneMidiTabVisible(kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->zoneMidiOutExist());
}

void PatchEditorWidgetForPublish::setPsData(kyv::ted::data::PsDataContainer *container)
{
    PatchEditorWidget::setPsData(container);
    // New data ends the unread state; the units are only walked while the mark is set.
    if (m_partTonesUnread)
        setPartTonesUnread(false);
}

void PatchEditorWidgetForPublish::setPartTonesUnread(bool unread)
{
    m_partTonesUnread = unread;
    for (PatchPartUnitWidget *unit : partUnits()) {
        // Units that are not publish part units carry no unread mark and are skipped.
        if (auto *zone = qobject_cast<PatchPartUnitWidgetForPublish *>(unit))
            zone->setToneUnread(unread);
    }
}

ZQ_REGISTER_EDITOR_PAGE(PatchEditorWidgetForPublish)

}  // namespace kyv::ted::gui

#include "moc_patcheditorwidgetforpublish.cpp"
