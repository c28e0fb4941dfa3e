# A fader drag in a stand-alone tone editor window with the unsaved buffer on.
zq_add_benchmark(toneeditor_unsaved DEPS zqtoneeditorshell zqmidisim Qt6::Widgets)
