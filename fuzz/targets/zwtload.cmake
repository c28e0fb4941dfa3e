zq_add_fuzz_target(zwtload DEPS zquserwave)
