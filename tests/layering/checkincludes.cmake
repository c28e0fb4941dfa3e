# Fails when a file under <ROOT>/src includes a header of a component folder that comes
# after its own folder in the ZQ_COMPONENTS list of <ROOT>/src/CMakeLists.txt. The list
# is read from that file, so a new folder is checked as soon as it is listed there.
#
#   cmake -DROOT=<source tree> -P checkincludes.cmake
#
# A component's sub-folders that are listed themselves (files/audio) are components of
# their own; a file belongs to the longest listed folder its path starts with. A file in
# a folder that is not listed at all is reported too, since its place is unknown.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P checkincludes.cmake")
endif()
set(src ${ROOT}/src)
if(NOT EXISTS ${src}/CMakeLists.txt)
    message(FATAL_ERROR "no ${src}/CMakeLists.txt")
endif()

file(READ ${src}/CMakeLists.txt listing)
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REGEX MATCH "set\\([ \t\r\n]*ZQ_COMPONENTS([^)]*)\\)" found "${listing}")
if(NOT found)
    message(FATAL_ERROR "no set(ZQ_COMPONENTS ...) in ${src}/CMakeLists.txt")
endif()
string(STRIP "${CMAKE_MATCH_1}" names)
string(REGEX REPLACE "[ \t\r\n]+" ";" components "${names}")
list(FILTER components EXCLUDE REGEX "^\\$|PARENT_SCOPE")
if(NOT components)
    message(FATAL_ERROR "ZQ_COMPONENTS is empty")
endif()

# The index in ZQ_COMPONENTS of the folder that a path relative to src/ lies in (the
# longest listed folder it starts with), or -1.
function(component_of path out)
    set(best -1)
    set(bestLength 0)
    set(index 0)
    foreach(component ${components})
        string(LENGTH "${component}" length)
        string(FIND "${path}" "${component}/" at)
        if(at EQUAL 0 AND length GREATER bestLength)
            set(best ${index})
            set(bestLength ${length})
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} ${best} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${src} ${src}/*.h ${src}/*.hpp ${src}/*.c ${src}/*.cpp)
list(SORT files)
set(faults "")
foreach(file ${files})
    if(NOT file MATCHES "/")
        continue()
    endif()
    component_of("${file}" own)
    if(own EQUAL -1)
        string(APPEND faults "src/${file}: its folder is not listed in ZQ_COMPONENTS\n")
        continue()
    endif()
    list(GET components ${own} ownName)
    file(STRINGS ${src}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line ${includes})
        string(REGEX MATCH "[\"<]([^\">]+)[\">]" unused "${line}")
        set(header "${CMAKE_MATCH_1}")
        component_of("${header}" target)
        if(target GREATER own)
            list(GET components ${target} targetName)
            string(APPEND faults
                "src/${file} (${ownName}) includes ${header} (${targetName}, listed after it)\n")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Upward includes against the folder order of src/CMakeLists.txt:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files follow the folder order: ${components}")
