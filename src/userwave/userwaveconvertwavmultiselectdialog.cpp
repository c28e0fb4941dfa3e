/*
 * Lets the user pick as many WAV files as the splits tree has rows, one path per row in column 1,
 * and then reorder or clear them. Filled rows are kept packed at the top: wavePathList stops at
 * the first empty row, emptyRow finds where the next pick goes, unifySplits closes the gaps after
 * a removal, and a swap only ever touches two filled rows. The file picker can be replaced through
 * setFilesChooser; the chooser is shared by every instance.
 */
#include "userwave/userwaveconvertwavmultiselectdialog.h"

#include "ui_userwaveconvertwavmultiselectdialog.h"

#include "base/settings.h"
#include "ui/messagedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidgetItem>

namespace kyv::vyro::gui {

namespace {

constexpr int kMultiSelectPathColumn = 1;

// One chooser for the whole program, held in a function-local static; while it is empty, the
// standard file dialog is used.
UserWaveConvertWavMultiSelectDialog::FilesChooser &multiSelectFilesChooser()
{
    static UserWaveConvertWavMultiSelectDialog::FilesChooser chooser;
    return chooser;
}

}  // namespace

UserWaveConvertWavMultiSelectDialog::UserWaveConvertWavMultiSelectDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::UserWaveConvertWavMultiSelectDialog>())
{
    m_ui->setupUi(this);
    // The result reads Rejected until a button accepts.
    setResult(QDialog::Rejected);
    m_ui->splits->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

UserWaveConvertWavMultiSelectDialog::~UserWaveConvertWavMultiSelectDialog() = default;

void UserWaveConvertWavMultiSelectDialog::setFilesChooser(FilesChooser chooser)
{
    multiSelectFilesChooser() = std::move(chooser);
}

QTreeWidgetItem *UserWaveConvertWavMultiSelectDialog::row(int index) const
{
    return m_ui->splits->topLevelItem(index);
}

QString UserWaveConvertWavMultiSelectDialog::pathOf(const QTreeWidgetItem *item)
{
    return item ? item->text(kMultiSelectPathColumn) : QString();
}

QStringList UserWaveConvertWavMultiSelectDialog::wavePathList() const
{
    QStringList paths;
    for (int i = 0; i < m_ui->splits->topLevelItemCount(); ++i) {
        // The list stops at the first empty row, so rows after a gap would not be listed;
        // unifySplits keeps gaps from staying.
        const QString path = pathOf(row(i));
        if (path.isEmpty())
            break;
        paths.append(path);
    }
    return paths;
}

int UserWaveConvertWavMultiSelectDialog::emptyRow() const
{
    for (int i = 0; i < m_ui->splits->topLevelItemCount(); ++i) {
        if (pathOf(row(i)).isEmpty())
            return i;
    }
    return -1;
}

void UserWaveConvertWavMultiSelectDialog::unifySplits()
{
    const int count = m_ui->splits->topLevelItemCount();
    // Each empty row takes the path of the next filled row below it: rows A, -, -, B, C become A,
    // B, C, -, -.
    for (int a = 0; a < count - 1; ++a) {
        if (!pathOf(row(a)).isEmpty())
            continue;
        for (int b = a + 1; b < count; ++b) {
            if (pathOf(row(b)).isEmpty())
                continue;
            row(a)->setText(kMultiSelectPathColumn, pathOf(row(b)));
            row(b)->setText(kMultiSelectPathColumn, QString());
            break;
        }
    }
}

void UserWaveConvertWavMultiSelectDialog::swapItems(QTreeWidgetItem *moving, QTreeWidgetItem *other)
{
    if (!moving || !other)
        return;
    if (pathOf(moving).isEmpty() || pathOf(other).isEmpty())
        return;
    // Only a selected row moves, and only onto an unselected one; the selection then follows the
    // moved path.
    if (!moving->isSelected() || other->isSelected())
        return;
    const QString movingPath = pathOf(moving);
    moving->setText(kMultiSelectPathColumn, pathOf(other));
    other->setText(kMultiSelectPathColumn, movingPath);
    moving->setSelected(false);
    other->setSelected(true);
}

void UserWaveConvertWavMultiSelectDialog::on_openWav_clicked()
{
    etc::Settings *settings = etc::Settings::get();
    etc::Settings::setupDir(settings->m_waveDataDirectory);
    const QString caption = tr("Select Wave Files (Up to 5 Files)");
    const QString dir = QDir(settings->m_waveDataDirectory).absolutePath();
    const QString filter = tr("Wave Files (*.WAV)");
    const QStringList files = multiSelectFilesChooser()
                                  ? multiSelectFilesChooser()(this, caption, dir, filter)
                                  : QFileDialog::getOpenFileNames(this, caption, dir, filter);
    const int first = emptyRow();
    // New files fill from the first empty row; with no empty row the index is past the end, and
    // every file is left out.
    int index = first < 0 ? m_ui->splits->topLevelItemCount() : first;
    QStringList leftOut;
    for (const QString &file : files) {
        if (index >= m_ui->splits->topLevelItemCount()) {
            leftOut.append(QFileInfo(file).fileName());
            continue;
        }
        row(index++)->setText(kMultiSelectPathColumn, file);
    }
    // A file chosen beyond the last split is not imported: the user is told which.
    if (!leftOut.isEmpty())
        MessageDialog::showWarning(tr("Up to %1 files are imported, one for each split. Left out:\n%2")
                                       .arg(m_ui->splits->topLevelItemCount())
                                       .arg(leftOut.join(QLatin1Char('\n'))));
}

void UserWaveConvertWavMultiSelectDialog::on_remove_clicked()
{
    for (QTreeWidgetItem *item : m_ui->splits->selectedItems())
        item->setText(kMultiSelectPathColumn, QString());
    unifySplits();
    // After the gaps close, every selection except the first row's is cleared.
    for (int i = 1; i < m_ui->splits->topLevelItemCount(); ++i)
        row(i)->setSelected(false);
}

void UserWaveConvertWavMultiSelectDialog::on_upItem_clicked()
{
    // Going from the top, a selected row at i swaps with row i-1. A block of selected rows moves
    // up together, because each swap needs the other row unselected and the row above has just
    // become unselected.
    for (int i = 1; i < m_ui->splits->topLevelItemCount(); ++i)
        swapItems(row(i), row(i - 1));
}

void UserWaveConvertWavMultiSelectDialog::on_downItem_clicked()
{
    // Going from the bottom for the same reason: a selected row at i swaps with row i+1 when that
    // row is unselected.
    for (int i = m_ui->splits->topLevelItemCount() - 2; i >= 0; --i)
        swapItems(row(i), row(i + 1));
}

void UserWaveConvertWavMultiSelectDialog::on_buttonBox_accepted()
{
    accept();
}

void UserWaveConvertWavMultiSelectDialog::on_buttonBox_rejected()
{
    reject();
}

}  // namespace kyv::vyro::gui

#include "moc_userwaveconvertwavmultiselectdialog.cpp"
