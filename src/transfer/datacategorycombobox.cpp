/*
 * Fills a combo box with category pointers stored as item data, and turns changes of the current
 * row into currentCategoryChanged. A fill sets m_reloading so that its clear and adds announce
 * nothing, then selects the kept row through -1 so it is announced once. holdAnnouncements and
 * releaseAnnouncements fold the announcements made between them into one.
 */
#include "transfer/datacategorycombobox.h"

#include "base/keyboardinfo.h"
#include "transfer/localtreeview.h"

namespace kyv::vyro::gui {

DataCategoryComboBox::DataCategoryComboBox(QWidget *parent)
    : QComboBox(parent)
{
    data::registerConstDataCategoryType();
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<int>(&DataCategoryComboBox::emitCurrentCategoryChangedSignal));
}

void DataCategoryComboBox::emitCurrentCategoryChangedSignal(int index)
{
    // Ignored during a fill, and for an empty or out-of-range row.
    if (m_reloading || index < 0 || index >= count())
        return;
    const QVariant value = itemData(index, Qt::UserRole);
    // An entry whose data is not a category pointer announces nullptr.
    data::const_DataCategory *category
        = value.canConvert<data::const_DataCategory *>() ? value.value<data::const_DataCategory *>() : nullptr;
    if (m_held) {
        m_announcementHeld = true;
    } else {
        emit currentCategoryChanged(category);
    }
    // Recorded even while held, so currentCategory follows the box at once.
    m_currentCategory = category;
}

void DataCategoryComboBox::holdAnnouncements()
{
    m_held = true;
}

void DataCategoryComboBox::releaseAnnouncements()
{
    m_held = false;
    if (!m_announcementHeld)
        return;
    m_announcementHeld = false;
    // The box's current entry, which a later fill may have changed or emptied.
    emitCurrentCategoryChangedSignal(currentIndex());
}

void DataCategoryComboBox::emitCurrentCategoryChangedSignal()
{
    if (m_reloading)
        return;
    // While no category has been recorded, the first entry is announced instead of the current
    // one.
    if (m_currentCategory)
        emitCurrentCategoryChangedSignal(currentIndex());
    else if (count() > 0)
        emitCurrentCategoryChangedSignal(0);
}

void DataCategoryComboBox::reload(const data::DataCategoryList &list)
{
    m_reloading = true;
    const int current = currentIndex();
    const data::DataCategory *keep = nullptr;
    // The kept category is the current row read as a position in the new list, not the same
    // category. For example, current row 2 keeps list[2]. With no valid current row, the first
    // category is kept.
    if (current >= 0 && current < count() && current < list.size())
        keep = list.at(current);
    else if (!list.isEmpty())
        keep = list.first();
    clear();
    int keptRow = -1;
    for (const data::DataCategory *category : list) {
        // Null and masked categories are skipped, so box rows can differ from list positions.
        if (!category || m_categoryMask.contains(category->id()))
            continue;
        if (category == keep)
            keptRow = count();
        addItem(category->iconSmall(), category->name(), QVariant::fromValue<data::const_DataCategory *>(category));
    }
    m_reloading = false;
    // If the kept category was masked or missing, no row is selected explicitly and nothing is
    // announced.
    if (keptRow >= 0) {
        // Through -1 so that the same row is announced again.
        setCurrentIndex(-1);
        setCurrentIndex(keptRow);
    }
}

void DataCategoryComboBox::reload()
{
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    if (!model)
        return;
    reload(modelCategories(model));
}

}  // namespace kyv::vyro::gui

#include "moc_datacategorycombobox.cpp"
