#pragma once

#include "comm/individualparametercommand.h"
#include "midi/iprencoder.h"

#include <QMetaType>
#include <QVector>

namespace kyv::ted::comm {

// The values an IprExecuteCommand received; its own type, so that a result can be told
// apart from any other list of numbers by its meta-type.
class IprExecuteCommandResult : public QVector<unsigned int>
{
public:
    using QVector<unsigned int>::QVector;
    IprExecuteCommandResult() = default;
    IprExecuteCommandResult(const QVector<unsigned int> &values) : QVector<unsigned int>(values) {}
};

// Sends one prepared IPR and waits for its answer.
class IprExecuteCommand : public kyv::vyro::comm::IndividualParameterCommand
{
    Q_OBJECT

public:
    IprExecuteCommand(kyv::vyro::midi::DeviceHandler *deviceHandler, kyv::vyro::sysex::IPREncoder &encoder,
                      QObject *parent = nullptr);

    void mainProcess() override;
    // The values under "kyv::ted::comm::IprExecuteCommandResult"; empty on failure.
    QVariant result() const override;

    static void registerResultType();

private:
    kyv::vyro::sysex::IPREncoder m_encoder;
    QVector<unsigned int> m_values;
};

}  // namespace kyv::ted::comm

Q_DECLARE_METATYPE(kyv::ted::comm::IprExecuteCommandResult)
