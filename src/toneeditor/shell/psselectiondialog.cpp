/*
 * Builds the set-choice dialog from the category's info and keeps the number fader inside the
 * current memory type's count. Choosing a type resets the fader. OK first adopts any unconfirmed
 * typed number, then records the category, type and number. The combo index is mapped to a count
 * by countOf() and to a memory-type constant by a fixed table, so the combo order Preset, User,
 * Store must match both.
 */
#include "toneeditor/shell/psselectiondialog.h"

#include "ui_psselectiondialog.h"

#include "ui/messagedialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;

PsSelectionDialog::PsSelectionDialog(PS::Category category, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::PsSelectionDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->memType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PsSelectionDialog::resetNumberFader);
    // Must be read before the loop and resetNumberFader() below, since countOf() reads it.
    m_categoryInfo = PS::PsUtility::categoryInfo(category);
    m_ui->category->setText(m_categoryInfo.name);
    // A type without sets has no number to offer.
    if (auto *model = qobject_cast<QStandardItemModel *>(m_ui->memType->model())) {
        for (int i = 0; i < m_ui->memType->count(); ++i)
            if (QStandardItem *item = model->item(i))
                item->setEnabled(countOf(i) > 0);
    }
    resetNumberFader();
}

PsSelectionDialog::~PsSelectionDialog() = default;

int PsSelectionDialog::countOf(int index) const
{
    switch (index) {
    case 0:
        return m_categoryInfo.presetCount;
    case 1:
        return m_categoryInfo.userCount;
    case 2:
        return m_categoryInfo.storeCount;
    default:
        return 0;
    }
}

void PsSelectionDialog::resetNumberFader()
{
    const int count = countOf(m_ui->memType->currentIndex());
    // With no sets the range collapses to 0..0 instead of 0..-1; 128 sets give 0..127.
    m_ui->number->setMinMax(0, quint64(qMax(count, 1) - 1));
    m_ui->number->setValue(0);
    m_ui->number->setEnabled(count > 0);
    if (QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(count > 0);
}

bool PsSelectionDialog::takeTypedNumber()
{
    // The fader's line edit is found as a child; without one, or when its text was not edited, the
    // fader's value stands.
    auto *typed = m_ui->number->findChild<QLineEdit *>();
    if (!typed || !typed->isModified())
        return true;
    bool ok = false;
    const qlonglong number = typed->text().trimmed().toLongLong(&ok, 10);
    const qlonglong count = countOf(m_ui->memType->currentIndex());
    // With 64 User sets, "64", "-1" or "abc" fail, and the user is sent back to the typed text,
    // fully selected.
    if (!ok || number < 0 || number >= count) {
        vyro::gui::MessageDialog::showWarning(
            QStringLiteral("Choose a %1 set number from 0 to %2 (typed: \"%3\").")
                .arg(m_ui->memType->currentText())
                .arg(count - 1)
                .arg(vyro::gui::MessageDialog::oneLine(typed->text())));
        typed->setFocus();
        typed->selectAll();
        return false;
    }
    m_ui->number->setValue(quint64(number));
    return true;
}

void PsSelectionDialog::on_buttonBox_rejected()
{
    reject();
    close();
}

void PsSelectionDialog::on_buttonBox_accepted()
{
    // The disabled OK button already refuses this; a programmatic accepted() must too.
    if (countOf(m_ui->memType->currentIndex()) <= 0)
        return;
    if (!takeTypedNumber())
        return;
    // exec() returns only after this slot finishes, so the fields set below are ready for the
    // caller.
    accept();
    m_category = m_categoryInfo.category;
    m_number = int(m_ui->number->value());
    static const int memTypes[] = {PS::Preset, PS::User, PS::Store};
    // qBound keeps an index of -1 (empty combo), or one beyond 2, inside the table.
    m_memType = memTypes[qBound(0, m_ui->memType->currentIndex(), 2)];
    close();
}

}  // namespace kyv::ted::gui

#include "moc_psselectiondialog.cpp"
