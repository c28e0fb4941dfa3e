zq_add_fuzz_target(midi_reassembly DEPS zqmidi)
