zq_add_benchmark(performance DEPS zqperformance zqresources Qt6::Widgets)
