#pragma once

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class ErrorLogForm;
}

namespace kyv::ted::gui {

// Failures of the editor pages as (where, what) pairs. Reporting writes one debug line;
// the window (a list with Clear and Copy to Clipboard) exists but nothing shows it.
class ErrorLogForm : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorLogForm(QWidget *parent = nullptr);
    ~ErrorLogForm() override;

    static void append(QString at, QString incident);
    // One debug message: (QPair("at","incident"), ...), strings unescaped.
    static void append(QList<QPair<QString, QString>> reports);
    // The debug text append() writes for `reports`.
    static QString debugText(const QList<QPair<QString, QString>> &reports);
    static ErrorLogForm *instance();
    static void showForm();

private slots:
    void on_clearButton_clicked();
    void on_copyButton_clicked();

private:
    std::unique_ptr<Ui::ErrorLogForm> m_ui;
};

}  // namespace kyv::ted::gui
