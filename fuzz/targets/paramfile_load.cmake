zq_add_fuzz_target(paramfile_load DEPS zqfiles zqpsdata)
