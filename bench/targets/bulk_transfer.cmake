zq_add_benchmark(bulk_transfer DEPS zqcomm zqmidisim)
