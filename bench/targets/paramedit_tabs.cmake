# Each Parameter Edit tab's first show and the mode's entry with a first tone choice, in
# the real main window.
zq_add_benchmark(paramedit_tabs DEPS zqapp zqparamedit zqmidisim Qt6::Widgets)
