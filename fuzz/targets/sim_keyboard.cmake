zq_add_fuzz_target(sim_keyboard DEPS zqmidisim)
