#pragma once

#include "catalogue/psutility.h"

#include <QDialog>

#include <memory>

namespace Ui {
class PsSelectionDialog;
}

namespace kyv::ted::gui {

// Asks which of the keyboard's sets of one category a transfer is to use: a memory type
// (Preset, User or Store) and a number within it. The results are read after exec()
// returned Accepted.
//
// A memory type that holds no set of the category cannot be chosen: its entry is
// disabled, and OK stays disabled while such a type is current.
class PsSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    PsSelectionDialog(kyv::vyro::sysex::PS::Category category, QWidget *parent = nullptr);
    ~PsSelectionDialog() override;

    kyv::vyro::sysex::PS::PsCategoryInfo m_categoryInfo;
    int m_category = 0;
    int m_memType = kyv::vyro::sysex::PS::Preset;
    int m_number = 0;

    // How many sets the memory type at combo `index` holds (0 Preset, 1 User, 2 Store).
    int countOf(int index) const;

private:
    // Takes a number typed into the number box but not confirmed with Return, as the
    // number meant; false, with the user told, when it names no set of the memory type.
    bool takeTypedNumber();

    std::unique_ptr<Ui::PsSelectionDialog> m_ui;

private slots:
    void resetNumberFader();
    void on_buttonBox_rejected();
    void on_buttonBox_accepted();
};

}  // namespace kyv::ted::gui
