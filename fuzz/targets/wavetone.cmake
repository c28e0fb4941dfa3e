zq_add_fuzz_target(wavetone DEPS zqaudio)
