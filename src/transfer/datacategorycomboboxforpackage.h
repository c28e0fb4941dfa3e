#pragma once

#include "transfer/datacategorycombobox.h"

namespace kyv::vyro::file {
class PackageFile;
}

namespace kyv::vyro::gui {

// The package editor's category selector: the categories of the model the edited
// package was made for.
class DataCategoryComboBoxForPackage : public DataCategoryComboBox
{
    Q_OBJECT

public:
    explicit DataCategoryComboBoxForPackage(QWidget *parent = nullptr);

    // The edited package; read only. Set by the main window.
    file::PackageFile *m_package = nullptr;

public slots:
    void reload() override;
};

}  // namespace kyv::vyro::gui
