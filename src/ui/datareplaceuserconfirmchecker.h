#pragma once

#include "base/genericchecker.h"

#include <QMessageBox>
#include <QMutex>
#include <QRecursiveMutex>

namespace kyv::vyro::gui {

// Asks the user, from the worker thread of a bulk send, whether a keyboard area may be
// overwritten ("Replace <category> Area <label>,\nSure?"). Yes to All and No to All
// answer every later question until clearLastSelected(), which the main window calls
// when the progress strip hides after a batch. While the question is open the
// message dialog's wait ticks are re-emitted as this checker's waitRequired(), in the
// waiting thread.
class DataReplaceUserConfirmChecker : public etc::GenericChecker
{
    Q_OBJECT

public:
    explicit DataReplaceUserConfirmChecker(QObject *parent = nullptr);

    // item: a kyv::vyro::comm::BulkSendCommandResult naming the target area (category
    // and number). True when the area may be overwritten; false for anything else.
    bool execute(QVariant item) override;
    // While the question is open, a true `stop` answers it with No for the caller.
    bool executeUnlessStopped(QVariant item, const std::atomic<bool> &stop) override;

    // The text naming an area in the question ("Phrase Area U:001"); empty when the
    // category has no data category.
    static QString areaText(int category, int number);

public slots:
    // Forgets Yes to All / No to All. Never waits for a pending question.
    void clearLastSelected();

private:
    void setConnectionToConfirmDialog(bool on);

    // Serialises execute(): one question at a time.
    QRecursiveMutex m_executeMutex;
    // Guards only the remembered answer, and is never held while the user is asked, so
    // the GUI thread can clear it even while a worker waits for an answer.
    QMutex m_lastMutex;
    int m_lastSelected = QMessageBox::NoButton;
};

}  // namespace kyv::vyro::gui
