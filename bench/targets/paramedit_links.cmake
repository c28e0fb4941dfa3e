# Entering the Parameter Edit mode and choosing a tone, with the links between the tabs.
zq_add_benchmark(paramedit_links DEPS zqapp zqparamedit zqmidisim Qt6::Widgets)
# The session reaches the melody page's form, generated in the parameter editor's folder.
set_property(TARGET bench_paramedit_links APPEND PROPERTY AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/paramedit)
set_target_properties(bench_paramedit_links PROPERTIES AUTOUIC ON)
