# "Receive All Parameters" of the largest category in a stand-alone editor window.
zq_add_benchmark(toneeditor_receiveall DEPS zqtoneeditorshell zqmidisim Qt6::Widgets)
