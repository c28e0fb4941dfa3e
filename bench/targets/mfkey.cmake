zq_add_benchmark(mfkey DEPS zqperformance zqresources Qt6::Widgets)
