# With Ninja, AUTOMOC does not rerun when a glob brings a new header into a target, so
# a new QObject class would link without its moc code. When the source list differs
# from the last configure, the autogen stamp is removed, which makes it run again.
function(zq_autogen_on_source_list target sources)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    string(REPLACE ";" "\n" content "${sources}")
    set(old_content "")
    if(EXISTS ${list_file})
        file(READ ${list_file} old_content)
    endif()
    if(NOT old_content STREQUAL "${content}")
        file(WRITE ${list_file} "${content}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

# One static library per component folder. The sources of the folder (not of its
# sub-folders, which are libraries of their own) are picked up by glob, so adding a
# class means adding its files only.
#
#   zq_add_library(<target> DEPS <targets...>)
function(zq_add_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.c
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
    add_library(${target} STATIC ${sources})
    zq_autogen_on_source_list(${target} "${sources}")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# Test code (test programs, their support libraries, the fuzz replay) is compiled with
# light optimisation and line tables only: GoogleTest's long test bodies cost about twice
# as much to compile at -O2 with full debug information, and a failing test needs only
# file and line. The libraries under test keep the build's own flags.
function(zq_test_code_flags target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
    endif()
endfunction()

# Every test source gets QVERIFY, QCOMPARE and QFAIL (and through them the QTRY_* waits)
# reporting to GoogleTest; see tests/support/gtestqtest.h. In unity batches the header
# goes before each source of the batch rather than on the command line, where it would
# also be parsed for the target's generated moc file, which needs none of it.
function(zq_test_header target)
    set(header ${PROJECT_SOURCE_DIR}/tests/support/gtestqtest.h)
    if(CMAKE_UNITY_BUILD)
        set_property(TARGET ${target} PROPERTY UNITY_BUILD_CODE_BEFORE_INCLUDE "#include \"${header}\"")
    else()
        target_compile_options(${target} PRIVATE "SHELL:-include ${header}")
    endif()
endfunction()

# A GoogleTest program for one tests/<folder>, from every *.cpp in that folder.
#
# GUI gives the program a QGuiApplication (pixmaps, icons), WIDGETS a QApplication.
#
#   zq_add_test(<target> DEPS <targets...> [GUI | WIDGETS])
function(zq_add_test target)
    cmake_parse_arguments(ARG "GUI;WIDGETS" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${target} ${sources})
    zq_autogen_on_source_list(${target} "${sources}")
    if(ARG_WIDGETS)
        target_link_libraries(${target} PRIVATE zqtestsupport_widgets)
    elseif(ARG_GUI)
        target_link_libraries(${target} PRIVATE zqtestsupport_gui)
    else()
        target_link_libraries(${target} PRIVATE zqtestsupport)
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Qt6::Test)
    if(ZQ_TSAN)
        # Object libraries: each one's objects reach only the targets that name it.
        target_link_libraries(${target} PRIVATE zqtsanqtsync)
        if(ARG_WIDGETS)
            target_link_libraries(${target} PRIVATE zqtsanqtwidgetsync)
        endif()
    endif()
    zq_test_code_flags(${target})
    zq_test_header(${target})
    target_compile_definitions(${target} PRIVATE ZQ_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    # In a unity batch each test file is an included file, so GCC warns about every
    # test of a fixture kept in an anonymous namespace; the fixtures stay file-local.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    # One CTest entry per program: a process per test case cost more than the tests
    # themselves. The brief output still names every failing case in the log, and each
    # process gets its own temporary home folders from the test main.
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZQ_MIDI_BACKEND=sim")
endfunction()
