# The main window's resident size after its start and after the first visit of each page.
zq_add_benchmark(page_memory DEPS zqapp zqmidisim Qt6::Widgets)
