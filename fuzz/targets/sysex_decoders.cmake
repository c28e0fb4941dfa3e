zq_add_fuzz_target(sysex_decoders DEPS zqmidi)
