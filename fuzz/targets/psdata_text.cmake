zq_add_fuzz_target(psdata_text DEPS zqpsdata)
