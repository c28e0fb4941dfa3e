# The GUI thread's longest pause while the main window backs up and restores.
zq_add_benchmark(responsiveness DEPS zqapp zqmidisim Qt6::Widgets)
