zq_add_benchmark(userwave_tone DEPS zquserwave zqresources Qt6::Widgets)
