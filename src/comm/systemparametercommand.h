#pragma once

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "comm/individualparametercommand.h"
#include "midi/iprencoder.h"
#include "midi/ipsencoder.h"

#include <QList>

namespace kyv::vyro::comm {

// The keyboard's query interface: system parameters (category 0) that select a stored
// parameter set and report its existence, name and size, or a category's memory.
// Every operation runs on the worker thread inside mainProcess().
class SystemParameterCommand : public IndividualParameterCommand
{
public:
    // System parameter ids used by the queries.
    enum SystemId : unsigned short {
        ModelNameId = PsId::System::ModelName,
        RevisionId = PsId::System::VersionFlashCurrentRevision,
        StationStatusId = PsId::System::VyroStationStatus,
        PsCategoryId = PsId::System::PsCategory,
        PsMemoryId = PsId::System::PsMemory,
        PsNumberId = PsId::System::PsNumber,
        CurrentPsExistenceId = PsId::System::CurrentPsExistence,
        CurrentPsSizeId = PsId::System::CurrentPsSize,
        CurrentPsNameId = PsId::System::CurrentPsName,
        MaxPsNumberId = PsId::System::MaxPsNumber,
        AreaSizeId = PsId::System::AreaSize,
        FreeSizeId = PsId::System::FreeSize,
        BulkSessionEnabledId = PsId::System::BulksessionEnabled,
    };
    // Existence of a tone in Store memory.
    static constexpr unsigned short ToneChangedId = PsId::Tone::Changed;

    explicit SystemParameterCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

    using IndividualParameterCommand::request;

    void sendSystemParameter(unsigned short id, unsigned int value);
    void sendCategory(sysex::PS::Category category) { sendSystemParameter(PsCategoryId, unsigned(category)); }
    void sendMemType(sysex::PS::MemType memType) { sendSystemParameter(PsMemoryId, unsigned(memType)); }
    void sendNumber(unsigned int number) { sendSystemParameter(PsNumberId, number); }

    // (countMinusOne + 1) values of system parameter `id` from data index `index`.
    QVector<unsigned int> request(unsigned int countMinusOne, unsigned int id, unsigned int index);
    // One value, non-zero when the selected set (or the Store tone `number`) holds data.
    QVector<unsigned int> checkDataExistence(sysex::PS::MemType memType, sysex::PS::Category category, int number);
    // The 16-character name of the selected set, read as two runs of 8.
    QString requestName(bool *ok = nullptr);
    QList<unsigned int> getBlockSize(sysex::PS::Category category, unsigned int number, sysex::PS::MemType memType);
    QList<unsigned int> getBlockSizes(sysex::PS::Category category);

protected:
    sysex::IPREncoder m_requestEncoder;
    sysex::IPSEncoder m_sendEncoder;
};

}  // namespace kyv::vyro::comm
