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
};

}  // namespace kyv::vyro::gui
