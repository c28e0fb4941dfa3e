/*
 * Backs a progress window with the generated UI: the bar, subject label and Cancel button hold all
 * the state, and a messenger drives it through connectToMessenger(). A confirmed Cancel reaches
 * the messenger through cancelClicked(), then close() goes through closeEvent(), which deletes the
 * window only when auto-delete is set.
 */
#include "toneeditor/tools/progressbarform.h"

#include "toneeditor/tools/heavyprocessmessenger.h"
#include "ui/messagedialog.h"
#include "ui_progressbarform.h"

#include <QCloseEvent>

namespace kyv::ted::gui {

ProgressBarForm::ProgressBarForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ProgressBarForm>())
{
    m_ui->setupUi(this);
}

ProgressBarForm::~ProgressBarForm() = default;

int ProgressBarForm::progress() const
{
    return m_ui->progressBar->value();
}

QString ProgressBarForm::subject() const
{
    return m_ui->subject->text();
}

bool ProgressBarForm::cancelable() const
{
    return m_ui->cancel->isEnabled();
}

void ProgressBarForm::connectToMessenger(kyv::ted::data::HeavyProcessMessenger *messenger)
{
    using Messenger = kyv::ted::data::HeavyProcessMessenger;
    // qOverload picks the double slot, because setProgress is overloaded; the messenger's fraction
    // is then scaled to the bar's maximum.
    connect(messenger, &Messenger::progressSignal, this, qOverload<double>(&ProgressBarForm::setProgress));
    connect(this, &ProgressBarForm::cancelClicked, messenger, &Messenger::cancelSignal);
}

void ProgressBarForm::setProgress(int v)
{
    m_ui->progressBar->setValue(v);
}

void ProgressBarForm::setProgress(double d)
{
    setProgress(int(m_ui->progressBar->maximum() * d));
}

void ProgressBarForm::setSubject(QString s)
{
    m_ui->subject->setText(s);
}

void ProgressBarForm::setCancelable(bool b)
{
    m_ui->cancel->setEnabled(b);
}

void ProgressBarForm::setAutoDeleteOnClose(bool b)
{
    m_autoDeleteOnClose = b;
}

void ProgressBarForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    // deleteLater() rather than delete, because the window is still inside its own event handling
    // here.
    if (m_autoDeleteOnClose)
        deleteLater();
}

void ProgressBarForm::on_cancel_clicked()
{
    // A No leaves the window open and emits nothing, so the run goes on.
    if (!kyv::vyro::gui::MessageDialog::confirm(QStringLiteral("Cancel ?")))
        return;
    emit cancelClicked();
    close();
}

}  // namespace kyv::ted::gui

#include "moc_progressbarform.cpp"
