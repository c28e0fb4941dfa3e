#pragma once

#include <QtGlobal>

namespace kyv::vyro::gui {

// Kind of message the message dialog shows. The dialog itself exposes this as
// MessageDialog::Type; the value type lives here so that the error mapping below the
// GUI can produce it.
struct MessageDialogType {
    enum E : qint32 {
        None = 0,
        Communication = 1,
        FileRead = 2,
        FileWrite = 3,
        FileFormat = 4,
        AlreadyRunning = 5,
        MemoryFull = 6,
        ModelMismatch = 7,
        FileTooLarge = 8,
        KeyboardDataDifferent = 9,
        PhraseConvert = 10,
        MidiSyncMode = 11,
    };
};

}  // namespace kyv::vyro::gui
