#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class UserWaveConvertWavMultiSelectDialog;
}

namespace kyv::vyro::gui {

// Collects up to five WAV files for the five splits of a user wave tone, in order: the
// file in row n becomes split n. The paths live in the tree's rows only; the filled rows
// are always the first k rows, without a gap.
class UserWaveConvertWavMultiSelectDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 5;

    explicit UserWaveConvertWavMultiSelectDialog(QWidget *parent = nullptr);
    ~UserWaveConvertWavMultiSelectDialog() override;

    // The paths from the first row down to the first empty one.
    QStringList wavePathList() const;
    // Index of the first row without a path, -1 when all five hold one.
    int emptyRow() const;
    // Moves the paths up over empty rows, keeping their order.
    void unifySplits();
    // One move step of the selected path in `moving` past the unselected path in `other`.
    void swapItems(QTreeWidgetItem *moving, QTreeWidgetItem *other);

    // The files chooser (QFileDialog::getOpenFileNames' arguments). Tests install their own
    // so that nothing waits on a real dialog; an empty function restores Qt's.
    using FilesChooser = std::function<QStringList(QWidget *parent, const QString &caption,
                                                   const QString &dir, const QString &filter)>;
    static void setFilesChooser(FilesChooser chooser);

private slots:
    void on_openWav_clicked();
    void on_remove_clicked();
    void on_upItem_clicked();
    void on_downItem_clicked();
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    QTreeWidgetItem *row(int index) const;
    static QString pathOf(const QTreeWidgetItem *item);

    std::unique_ptr<Ui::UserWaveConvertWavMultiSelectDialog> m_ui;
};

}  // namespace kyv::vyro::gui
