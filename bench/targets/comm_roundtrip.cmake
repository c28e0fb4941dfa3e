zq_add_benchmark(comm_roundtrip DEPS zqcomm zqmidisim)
