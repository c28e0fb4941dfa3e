#pragma once

#include "base/types/commanderrorcode.h"
#include "shell/standinpage.h"

#include <QList>
#include <QObject>

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}

namespace kyv::vyro::gui {

// Stand-in for the Audio page: the members the main window uses.
class CardAudioWidget : public StandInPage
{
    Q_OBJECT

public:
    explicit CardAudioWidget(QWidget *parent = nullptr) : StandInPage(tr("Audio"), parent) {}

    void setKeyboardCommunicator(comm::KeyboardCommunicator *communicator) { m_communicator = communicator; }
    comm::KeyboardCommunicator *keyboardCommunicator() const { return m_communicator; }
    // The objects of the page that run keyboard commands: none yet.
    QList<QObject *> commandWidgets() const { return {}; }

signals:
    void notifyError(kyv::vyro::comm::CommandErrorCode::T code, QString text);

public slots:
    void reload() {}
    void setAudioModeArrowMarkPos() {}

private:
    comm::KeyboardCommunicator *m_communicator = nullptr;
};

}  // namespace kyv::vyro::gui
