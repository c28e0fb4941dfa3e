zq_add_fuzz_target(datafile_disk DEPS zqfiles)
