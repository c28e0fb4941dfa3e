zq_add_fuzz_target(ndpcm DEPS zqaudio)
