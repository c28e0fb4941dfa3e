#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QCloseEvent;

namespace Ui {
class ProgressBarForm;
}

namespace kyv::ted::data {
class HeavyProcessMessenger;
}

namespace kyv::ted::gui {

// A small window for a long operation: a subject line, a progress bar (0 to 100) and a
// Cancel button. Cancel asks "Cancel ?" first (through the program's message dialog);
// only Yes emits cancelClicked() and closes the window.
//
// A closed window stays alive for its owner unless setAutoDeleteOnClose(true) was called;
// then closing it, by Cancel or by the window's own close button, deletes it later.
class ProgressBarForm : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBarForm(QWidget *parent = nullptr);
    ~ProgressBarForm() override;

    int progress() const;
    QString subject() const;
    bool cancelable() const;
    bool autoDeleteOnClose() const { return m_autoDeleteOnClose; }

    // The messenger's progress moves the bar; a confirmed Cancel makes the messenger emit
    // its cancelSignal() (its canceled flag is left as it is). The connections are
    // automatic, so a messenger emitting on a worker thread reaches the window through
    // the event loop.
    void connectToMessenger(kyv::ted::data::HeavyProcessMessenger *messenger);

signals:
    void cancelClicked();

public slots:
    void setProgress(int v);
    // The bar's maximum times d, truncated toward zero: 0.999 shows 99.
    void setProgress(double d);
    void setSubject(QString s);
    void setCancelable(bool b);
    void setAutoDeleteOnClose(bool b);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_cancel_clicked();

private:
    std::unique_ptr<Ui::ProgressBarForm> m_ui;
    bool m_autoDeleteOnClose = false;
};

}  // namespace kyv::ted::gui
