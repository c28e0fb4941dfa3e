zq_add_benchmark(transfer_lists DEPS zqtransfer Qt6::Widgets)
