/*
 * Fills the selector with the categories of the model named by the edited package, not the
 * connected keyboard. With no package, or a model name that is not recognised, the box keeps its
 * entries.
 */
#include "transfer/datacategorycomboboxforpackage.h"

#include "base/keyboardinfo.h"
#include "files/packagefile.h"
#include "transfer/localtreeview.h"

namespace kyv::vyro::gui {

DataCategoryComboBoxForPackage::DataCategoryComboBoxForPackage(QWidget *parent)
    : DataCategoryComboBox(parent)
{
}

void DataCategoryComboBoxForPackage::reload()
{
    if (!m_package)
        return;
    const data::KeyboardInfo *model = data::KeyboardInfo::fromName(m_package->modelName());
    if (!model)
        return;
    DataCategoryComboBox::reload(modelCategories(model));
}

}  // namespace kyv::vyro::gui

#include "moc_datacategorycomboboxforpackage.cpp"
