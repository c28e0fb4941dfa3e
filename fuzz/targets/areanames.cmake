zq_add_fuzz_target(areanames DEPS zqbase)
