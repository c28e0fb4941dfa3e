# Fails when a file under <ROOT>/src other than the window-system pump uses Qt's
# internals: a private or platform-abstraction header (<private/...>, <qpa/...>, any
# *_p.h), or a declaration of Qt's unexported state (extern ... qt_...). Such uses tie
# the build to one Qt release (cmake/ZqQtLayout.cmake checks that release for the pump);
# keeping them in one file keeps that tie in one place.
#
#   cmake -DROOT=<source tree> -P checkqtinternals.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P checkqtinternals.cmake")
endif()
# The one file allowed, relative to src/.
set(fence ui/windowsystempump.cpp)

set(src ${ROOT}/src)
file(GLOB_RECURSE files RELATIVE ${src} ${src}/*.h ${src}/*.hpp ${src}/*.c ${src}/*.cpp)
list(SORT files)
set(faults "")
foreach(file ${files})
    if(file STREQUAL fence)
        continue()
    endif()
    file(STRINGS ${src}/${file} uses REGEX
        "^[ \t]*#[ \t]*include[ \t]*<(private/|qpa/|[^>]*_p\\.h>)|extern[^;]*[^A-Za-z0-9_]qt_[A-Za-z0-9_]+")
    foreach(line ${uses})
        string(STRIP "${line}" line)
        string(APPEND faults "src/${file}: ${line}\n")
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Qt's internals used outside src/${fence}; use a public call, or move the use "
                        "behind the window-system pump there:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files use no Qt internal outside src/${fence}")
