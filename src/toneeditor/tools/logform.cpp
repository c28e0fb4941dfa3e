/*
 * Keeps the log list and its filter in step. Each appended line is filtered against the current
 * pattern as it arrives, and a user edit of the pattern or a change of behaviour refilters every
 * line. filter() decides visibility from the match and the behaviour combo box.
 */
#include "toneeditor/tools/logform.h"

#include "ui/sharedstyle.h"
#include "ui_logform.h"

#include <QRegularExpression>

namespace kyv::ted::gui {

namespace {
// The behaviour combo box's index for include; any other index excludes.
constexpr int kInclude = 0;
}

LogForm::LogForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::LogForm>())
{
    m_ui->setupUi(this);
    m_ui->log->setFont(kyv::vyro::gui::fixedPitchFont());
    // Only the user's edits refilter: a text set by program waits for the next edit or
    // a change of behaviour.
    connect(m_ui->filter, &QLineEdit::textEdited, this, qOverload<QString>(&LogForm::filtering));
}

LogForm::~LogForm() = default;

bool LogForm::filterItem(const QRegularExpression &expression, const QString &text)
{
    return expression.isValid() && expression.match(text).hasMatch();
}

QRegularExpression LogForm::filterExpression(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

void LogForm::filter(const QRegularExpression &expression, QListWidgetItem *item) const
{
    const bool matches = filterItem(expression, item->text());
    const bool include = m_ui->filterBehavior->currentIndex() == kInclude;
    // Include hides lines that don't match, exclude hides lines that do; with an invalid pattern
    // nothing matches, so include hides every line and exclude shows them all.
    item->setHidden(include ? !matches : matches);
}

void LogForm::filtering(const QString &pattern, QListWidgetItem *item)
{
    filter(filterExpression(pattern), item);
}

void LogForm::append(QByteArray message)
{
    append(QString::fromLatin1(message.toHex(' ').toUpper()));
}

void LogForm::append(QString line)
{
    auto *item = new QListWidgetItem(line);
    m_ui->log->addItem(item);
    // Only the new line is filtered, not the whole list.
    filtering(m_ui->filter->text(), item);
    if (m_ui->followNewLogCheckBox->isChecked())
        m_ui->log->scrollToBottom();
}

void LogForm::on_filterBehavior_currentIndexChanged(int)
{
    filtering(m_ui->filter->text());
}

void LogForm::on_clear_clicked()
{
    m_ui->log->clear();
}

void LogForm::filtering(QString pattern)
{
    const QRegularExpression expression = filterExpression(pattern);
    for (int i = 0; i < m_ui->log->count(); ++i)
        filter(expression, m_ui->log->item(i));
}

}  // namespace kyv::ted::gui

#include "moc_logform.cpp"
