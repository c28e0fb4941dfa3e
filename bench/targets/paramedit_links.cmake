# Entering the Parameter Edit mode and choosing a tone, with the links between the tabs.
zq_add_benchmark(paramedit_links DEPS zqapp zqparamedit zqmidisim Qt6::Widgets)
