# Runs the build's Qt layout check on made-up installs: the build goes on only with the
# Qt release whose private event queues the window-system pump was written for, with
# private headers of that same release.
#
#   cmake -DMODULE=<ZqQtLayout.cmake> -DWORK=<scratch folder> -P qtlayoutcheck.cmake
cmake_minimum_required(VERSION 3.25)

# Runs the check with <version>, <library> and the private include folders given after
# <needle>, and compares its verdict with <expect> (PASS or FAIL); a FAIL must carry
# <needle> in its message. A wrong verdict is a SEND_ERROR, which fails the run.
function(check_case name version library expect needle)
    set(script ${WORK}/${name}.cmake)
    file(WRITE ${script}
        "include(\"${MODULE}\")\n"
        "zq_check_qt_layout(VERSION \"${version}\" LIBRARY \"${library}\" PRIVATE_INCLUDES \"${ARGN}\")\n"
        "message(STATUS \"accepted\")\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -P ${script}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(rc EQUAL 0 AND out MATCHES "accepted")
        set(verdict PASS)
    else()
        set(verdict FAIL)
    endif()
    string(REPLACE "\n" " " flat "${out}")
    string(REGEX REPLACE " +" " " flat "${flat}")
    if(NOT verdict STREQUAL expect)
        message(SEND_ERROR "${name}: expected ${expect}, got ${verdict}:\n${out}")
    elseif(expect STREQUAL "FAIL" AND NOT flat MATCHES "${needle}")
        message(SEND_ERROR "${name}: failed without saying '${needle}':\n${out}")
    else()
        message(STATUS "${name}: ${verdict}")
    endif()
endfunction()

file(MAKE_DIRECTORY ${WORK})
set(inc /usr/include/x86_64-linux-gnu/qt6)
set(lib /usr/lib/x86_64-linux-gnu/libQt6Core.so)

check_case(debian_6_4_2 6.4.2 ${lib}.6.4.2 PASS ""
    ${inc}/QtCore/6.4.2 ${inc}/QtCore/6.4.2/QtCore ${inc}/QtGui/6.4.2 ${inc}/QtGui/6.4.2/QtGui)
check_case(other_patch_release 6.4.3 /opt/qt/lib/libQt6Core.so PASS ""
    /opt/qt/include/QtCore/6.4.3 /opt/qt/include/QtCore/6.4.3/QtCore)
check_case(later_minor 6.5.0 ${lib}.6.5.0 FAIL "the Qt found is 6.5.0, whose private layout"
    ${inc}/QtCore/6.5.0 ${inc}/QtCore/6.5.0/QtCore)
check_case(earlier_minor 6.2.4 ${lib}.6.2.4 FAIL "the Qt found is 6.2.4"
    ${inc}/QtCore/6.2.4)
check_case(next_major 7.4.0 ${lib}.7.4.0 FAIL "the Qt found is 7.4.0"
    ${inc}/QtCore/7.4.0)
check_case(unknown_version "" ${lib} FAIL "version of the Qt found is unknown"
    ${inc}/QtCore/6.4.2)
check_case(headers_of_another_release 6.4.2 ${lib}.6.4.2 FAIL "private headers are of Qt 6.4.1 but the library is 6.4.2"
    ${inc}/QtCore/6.4.2 ${inc}/QtGui/6.4.1 ${inc}/QtGui/6.4.1/QtGui)
check_case(no_private_headers 6.4.2 ${lib}.6.4.2 FAIL "no private headers of a known release"
    ${inc}/QtCore ${inc})
check_case(library_of_another_release 6.4.2 ${lib}.6.5.1 FAIL "its library .* is 6.5.1"
    ${inc}/QtCore/6.4.2 ${inc}/QtCore/6.4.2/QtCore)
