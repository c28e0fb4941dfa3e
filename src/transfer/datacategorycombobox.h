#pragma once

#include "transfer/constdatacategory.h"

#include <QComboBox>
#include <QStringList>

namespace kyv::vyro::gui {

// Chooses the data category a page's lists show: the categories of a keyboard model,
// each with its small icon and name, less those named in categoryMask. Every fill that
// keeps a category announces it again, so the lists that follow reload.
class DataCategoryComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList categoryMask READ categoryMask WRITE setCategoryMask)

public:
    explicit DataCategoryComboBox(QWidget *parent = nullptr);

    QStringList categoryMask() const { return m_categoryMask; }
    void setCategoryMask(const QStringList &mask) { m_categoryMask = mask; }
    const data::DataCategory *currentCategory() const { return m_currentCategory; }

    // While held, announcements are not sent; releasing announces the current category
    // once if any was held, so that several fills and announcements in a row reload the
    // lists that follow once.
    void holdAnnouncements();
    void releaseAnnouncements();

signals:
    void currentCategoryChanged(kyv::vyro::data::const_DataCategory *category);

public slots:
    void emitCurrentCategoryChangedSignal(int index);
    void emitCurrentCategoryChangedSignal();
    void reload(const kyv::vyro::data::DataCategoryList &list);
    // The categories of the current keyboard model.
    virtual void reload();

protected:
    const data::DataCategory *m_currentCategory = nullptr;
    QStringList m_categoryMask;
    bool m_reloading = false;

private:
    bool m_held = false;
    bool m_announcementHeld = false;
};

}  // namespace kyv::vyro::gui
