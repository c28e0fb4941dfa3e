zq_add_fuzz_target(packagefile DEPS zqfiles)
