# Start-up time of the program against a bare Qt window program started the same way.
add_executable(bench_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/yardstick_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
add_executable(bench_label_window ${CMAKE_CURRENT_SOURCE_DIR}/yardstick_window.cpp)
target_compile_definitions(bench_label_window PRIVATE ZQ_YARDSTICK_LABEL)
target_link_libraries(bench_label_window PRIVATE Qt6::Widgets)
zq_add_benchmark(startup DEPS zqbase Qt6::Core)
add_dependencies(bench_startup bench_bare_window bench_label_window BrenvoM4)
target_compile_definitions(bench_startup PRIVATE ZQ_APP_PATH="$<TARGET_FILE:BrenvoM4>"
                                                  ZQ_BARE_PATH="$<TARGET_FILE:bench_bare_window>"
                                                  ZQ_LABEL_PATH="$<TARGET_FILE:bench_label_window>")
