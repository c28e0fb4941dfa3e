# Runs checkincludes.cmake over small source trees written here, to show that it passes a
# tree in order and fails on each kind of upward include.
#
#   cmake -DCHECKER=<checkincludes.cmake> -DWORK=<scratch folder> -P testcheckincludes.cmake
cmake_minimum_required(VERSION 3.25)

# Writes a tree whose src/CMakeLists.txt lists <order> and whose files are given as
# "path=include" pairs (an empty include writes a file without one), runs the checker
# and compares its verdict with <expect> (PASS or FAIL); on FAIL the checker's output
# must contain <needle>. A wrong verdict is a SEND_ERROR, which makes the run fail.
function(check_case name order expect needle)
    set(root ${WORK}/${name})
    file(REMOVE_RECURSE ${root})
    string(REPLACE ";" "\n    " listed "${order}")
    file(WRITE ${root}/src/CMakeLists.txt
        "# Folders in dependency order.\nset(ZQ_COMPONENTS\n    ${listed})  # lowest first\n"
        "set(ZQ_COMPONENTS \${ZQ_COMPONENTS} PARENT_SCOPE)\n")
    foreach(entry ${ARGN})
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 path)
        list(LENGTH parts n)
        set(body "#pragma once\n")
        if(n GREATER 1)
            list(GET parts 1 include)
            string(APPEND body "\n#include \"${include}\"\n#include <QString>\n")
        endif()
        file(WRITE ${root}/src/${path} "${body}")
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECKER}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(rc EQUAL 0)
        set(verdict PASS)
    else()
        set(verdict FAIL)
    endif()
    if(NOT verdict STREQUAL expect)
        message(SEND_ERROR "${name}: expected ${expect}, got ${verdict}:\n${out}")
    elseif(expect STREQUAL "FAIL" AND NOT out MATCHES "${needle}")
        message(SEND_ERROR "${name}: failed without naming '${needle}':\n${out}")
    else()
        message(STATUS "${name}: ${verdict}")
    endif()
endfunction()

set(order low mid files/audio files top)

check_case(in_order "${order}" PASS ""
    "low/a.h"
    "mid/b.h=low/a.h"
    "mid/b.cpp=mid/b.h"
    "files/audio/w.h=mid/b.h"
    "files/f.h=files/audio/w.h"
    "top/main.cpp=files/f.h")

check_case(upward "${order}" FAIL "src/mid/b.cpp \\(mid\\) includes top/t.h"
    "low/a.h"
    "top/t.h"
    "mid/b.cpp=top/t.h")

# A sub-folder is a component of its own, listed before its parent here.
check_case(subfolder_upward "${order}" FAIL "src/files/audio/w.cpp \\(files/audio\\) includes files/f.h"
    "files/f.h"
    "files/audio/w.cpp=files/f.h")

# The verdict follows the listed order, not a fixed one: the same include is fine once
# the included folder is listed first.
check_case(order_read_from_list "top;low;mid" PASS ""
    "top/t.h"
    "mid/b.cpp=top/t.h")

# A folder added to the listing after the others is checked as well.
check_case(new_folder_listed_last "low;mid;ui" FAIL "src/mid/b.cpp \\(mid\\) includes ui/w.h"
    "ui/w.h"
    "mid/b.cpp=ui/w.h")

check_case(unlisted_folder "${order}" FAIL "src/ui/w.h: its folder is not listed"
    "ui/w.h=low/a.h"
    "low/a.h")
