#pragma once

#include "comm/systemparametercommand.h"

#include <atomic>

namespace kyv::vyro::comm {

// Reads the keyboard's model name; refuses (error 9, empty name) while the keyboard
// is the MIDI sync master.
class ModelNameCommand : public SystemParameterCommand
{
    Q_OBJECT

public:
    static constexpr unsigned short SpecSyncModeId = PsId::Spec::SyncMode;

    explicit ModelNameCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

    void mainProcess() override;
    QVariant result() const override;

    // Asks whether the keyboard is the MIDI sync master; when it is, marks the static
    // flag, sets error 9 (only when `setError`) and finishes.
    bool checkMidiSyncModeIsMaster(bool setError);

    QString modelName() const { return m_modelName; }

    // Whether the latest model-name query ended because of the MIDI sync mode; read by
    // the main window after the query's finished arrived.
    static bool errorOccuredByMidiSyncMode() { return s_errorOccuredByMidiSyncMode.load(); }

private:
    QString m_modelName;
    static std::atomic<bool> s_errorOccuredByMidiSyncMode;
};

}  // namespace kyv::vyro::comm
