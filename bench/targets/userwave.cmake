zq_add_benchmark(userwave DEPS zquserwave zqresources Qt6::Widgets)
