zq_add_fuzz_target(datafile_load DEPS zqfiles)
