#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

class QListWidgetItem;
class QRegularExpression;

namespace Ui {
class LogForm;
}

namespace kyv::ted::gui {

// A list of log lines (MIDI messages as hexadecimal bytes, or any text) in a fixed-pitch
// font, with a filter: a case-insensitive regular expression that either keeps only the
// lines it is found in ("include") or hides them ("exclude"). A pattern that is not a
// valid expression matches no line. Hidden lines stay in the list and show again when
// the filter lets them pass. Producers on other threads reach append() through queued
// connections.
class LogForm : public QWidget
{
    Q_OBJECT

public:
    explicit LogForm(QWidget *parent = nullptr);
    ~LogForm() override;

    // Whether the expression is found anywhere in the text; never for an invalid one.
    static bool filterItem(const QRegularExpression &expression, const QString &text);
    // The expression a filter pattern stands for: case-insensitive, regular-expression syntax.
    static QRegularExpression filterExpression(const QString &pattern);
    // Shows or hides one line by the pattern and the selected behaviour.
    void filtering(const QString &pattern, QListWidgetItem *item);

public slots:
    // Each byte as two upper-case hexadecimal digits, separated by one blank: "F0 7F F7".
    void append(QByteArray message);
    void append(QString line);

private slots:
    void on_filterBehavior_currentIndexChanged(int index);
    void on_clear_clicked();
    void filtering(QString pattern);

private:
    void filter(const QRegularExpression &expression, QListWidgetItem *item) const;

    std::unique_ptr<Ui::LogForm> m_ui;
};

}  // namespace kyv::ted::gui
