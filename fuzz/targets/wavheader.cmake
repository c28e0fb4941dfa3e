zq_add_fuzz_target(wavheader DEPS zqaudio)
