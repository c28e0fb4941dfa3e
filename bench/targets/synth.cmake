zq_add_benchmark(synth DEPS zqsynth zqresources Qt6::Widgets)
