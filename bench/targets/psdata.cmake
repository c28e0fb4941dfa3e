zq_add_benchmark(psdata DEPS zqpsdata)
