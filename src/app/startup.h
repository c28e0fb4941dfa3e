#pragma once

#include <QString>

namespace kyv::vyro::midi {
class MidiBackend;
}

namespace kyv::app {

// The one line that tells the user why no keyboard can ever connect on this machine
// (the backend's MIDI system cannot be opened); empty when MIDI is available.
QString midiUnavailableReason(kyv::vyro::midi::MidiBackend &backend);

// Where the backend is the simulated keyboard, gives its edit (User) areas what a real
// keyboard holds there from the start: each category's empty set, packed from the
// catalogue defaults as the program's empty data files are; and tells it the sets that
// clear a Store area. Other backends: nothing.
void fillSimulatedEditAreas(kyv::vyro::midi::MidiBackend &backend);

// Has the allocator hand every block of a megabyte or more straight back to the system
// when it is freed. Backups, restores and waves pass multi-megabyte buffers through the
// program; left to itself the allocator soon keeps such blocks on its heaps, and the
// program grows by a megabyte or two with every transfer. Call before anything else.
void keepLargeBlocksOffTheHeap();

// Builds the program and runs it; the process's exit status. Composition happens here
// only: MIDI backend, data-file factory, file icons, message dialog, single-instance
// check, communicator, main window.
int run(int argc, char **argv);

}  // namespace kyv::app
