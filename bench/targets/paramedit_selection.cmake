# Choosing a performance and tones in Parameter Edit: time per choice and the longest
# stall of the window, at two latencies and with a keyboard that never answers.
zq_add_benchmark(paramedit_selection DEPS zqapp zqparamedit zqmidisim Qt6::Widgets)
