zq_add_benchmark(mixer DEPS zqmixer zqresources Qt6::Widgets)
