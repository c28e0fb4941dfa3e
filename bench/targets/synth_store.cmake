zq_add_benchmark(synth_store DEPS zqsynth zqresources Qt6::Widgets)
