/*
 * Reports of (where, what) pairs reach only the debug output: the single-pair append wraps its
 * pair in a list, and the list form writes the text debugText builds. The window is one lazily
 * created process-wide instance, released by a post routine when the application object is torn
 * down; its Clear button empties the log tree and Copy puts the selected rows on the clipboard.
 */
#include "editor/errorlogform.h"

#include "ui_errorlogform.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QHeaderView>

namespace kyv::ted::gui {

ErrorLogForm::ErrorLogForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ErrorLogForm>())
{
    m_ui->setupUi(this);
    m_ui->log->header()->setSectionResizeMode(QHeaderView::Interactive);
    setWindowTitle(QStringLiteral("Error Log"));
}

ErrorLogForm::~ErrorLogForm() = default;

void ErrorLogForm::append(QString at, QString incident)
{
    append(QList<QPair<QString, QString>>{qMakePair(at, incident)});
}

QString ErrorLogForm::debugText(const QList<QPair<QString, QString>> &reports)
{
    // For [("a","b"),("c","d")] this gives (QPair("a","b"), QPair("c","d")); an empty list gives
    // ().
    QString text = QStringLiteral("(");
    for (qsizetype i = 0; i < reports.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += QStringLiteral("QPair(\"") + reports.at(i).first + QStringLiteral("\",\"") + reports.at(i).second
            + QStringLiteral("\")");
    }
    text += QLatin1Char(')');
    return text;
}

void ErrorLogForm::append(QList<QPair<QString, QString>> reports)
{
    qDebug().noquote() << debugText(reports);
}

namespace {

QSharedPointer<ErrorLogForm> &formHolder()
{
    static QSharedPointer<ErrorLogForm> form;
    return form;
}

}  // namespace

ErrorLogForm *ErrorLogForm::instance()
{
    QSharedPointer<ErrorLogForm> &form = formHolder();
    if (!form) {
        // Made without a parent, so the holder alone owns it; the post routine is registered once,
        // since later calls find the pointer set.
        form.reset(new ErrorLogForm);
        // A widget must go before the application object does.
        qAddPostRoutine([] { formHolder().reset(); });
    }
    return form.data();
}

void ErrorLogForm::showForm()
{
}

void ErrorLogForm::on_clearButton_clicked()
{
    m_ui->log->clear();
}

void ErrorLogForm::on_copyButton_clicked()
{
    QString text;
    // Each selected row becomes its first two columns joined by a tab and ended by a newline; with
    // nothing selected the clipboard gets an empty string.
    for (const QTreeWidgetItem *item : m_ui->log->selectedItems())
        text += item->text(0) + QLatin1Char('\t') + item->text(1) + QLatin1Char('\n');
    QApplication::clipboard()->setText(text);
}

}  // namespace kyv::ted::gui

#include "moc_errorlogform.cpp"
