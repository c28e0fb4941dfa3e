#pragma once

// For test programs that link zqui: answers the message dialog's boxes without a
// display. While a recorder lives, every box the dialog would show is recorded and
// answered; when it goes out of scope the boxes go back to what answered them before it:
// a live UnansweredDialogs (which fails the test), else real boxes.
//
//     zqtest::MessageBoxRecorder boxes;
//     boxes.answers = {QMessageBox::YesToAll};   // then defaultAnswer for the rest
//     ... code that asks ...
//     QCoreApplication::processEvents();         // errors arrive through the event loop
//     ASSERT_EQ(boxes.shown.size(), 1);
//     EXPECT_EQ(boxes.shown[0].text, "File Read Error\nsong.ZPF");
//
// onShow, when set, runs inside the "open" box before it is answered, in the GUI
// thread (as a real box's own event loop would, e.g. to process events meanwhile).

#include "unanswereddialogs.h"

#include "ui/messagedialog.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace zqtest {

class MessageBoxRecorder
{
public:
    using Request = kyv::vyro::gui::MessageBoxRequest;

    MessageBoxRecorder()
    {
        kyv::vyro::gui::MessageDialog::setPresenter([this](const Request &box) {
            shown.append(box);
            if (onShow)
                onShow(box);
            if (!answers.isEmpty())
                return answers.takeFirst();
            return defaultAnswer == QMessageBox::NoButton && box.buttons.size() == 1 ? box.buttons.first()
                                                                                    : defaultAnswer;
        });
    }
    ~MessageBoxRecorder() { kyv::vyro::gui::MessageDialog::setPresenter(unansweredBoxPresenter()); }
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    QStringList texts() const
    {
        QStringList list;
        for (const Request &box : shown)
            list.append(box.text);
        return list;
    }

    QList<Request> shown;
    // Answers in order; once used up, defaultAnswer (NoButton: the only button of a
    // one-button box, else "closed without a button").
    QList<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton defaultAnswer = QMessageBox::NoButton;
    std::function<void(const Request &)> onShow;
};

}  // namespace zqtest
