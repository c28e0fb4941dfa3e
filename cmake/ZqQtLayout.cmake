# The window-system pump (WindowSystemPump, src/ui/windowsystempump.cpp) works inside
# Qt's private event queues, whose layout changes between Qt releases without notice; it
# is the program's only use of Qt's internals (private headers or unexported state), and
# that file is the only one that may make one. The build accepts
# only the Qt whose layout the pump was written for, and only private headers of the
# very release of the library it links; anything else would compile or load and then
# corrupt the queues at run time.
set(ZQ_QT_LAYOUT_SERIES 6.4)

# zq_check_qt_layout(VERSION <version> LIBRARY <file> PRIVATE_INCLUDES <dirs...>)
#   VERSION: the version find_package reported (Qt6Core_VERSION);
#   LIBRARY: the Qt Core library file the programs link;
#   PRIVATE_INCLUDES: the include folders of Qt6::CorePrivate and Qt6::GuiPrivate.
# Stops the configure with a message naming what does not match.
function(zq_check_qt_layout)
    cmake_parse_arguments(ARG "" "VERSION;LIBRARY" "PRIVATE_INCLUDES" ${ARGN})
    string(CONCAT hint "The window-system pump (WindowSystemPump in src/ui/windowsystempump.cpp, the program's "
                       "only use of Qt's internals) reads Qt ${ZQ_QT_LAYOUT_SERIES}'s private event queues")
    if(NOT ARG_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.[0-9]+")
        message(FATAL_ERROR "${hint}, but the version of the Qt found is unknown ('${ARG_VERSION}').")
    endif()
    set(series "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
    if(NOT series STREQUAL ZQ_QT_LAYOUT_SERIES)
        message(FATAL_ERROR "${hint}; the Qt found is ${ARG_VERSION}, whose private layout it was not "
                            "written for. Build against Qt ${ZQ_QT_LAYOUT_SERIES}.x (set CMAKE_PREFIX_PATH or Qt6_DIR).")
    endif()
    # The library file's own version, where its name carries one (libQt6Core.so.6.4.2).
    get_filename_component(library_name "${ARG_LIBRARY}" NAME)
    if(library_name MATCHES "\\.so\\.([0-9]+\\.[0-9]+\\.[0-9]+)$" AND NOT CMAKE_MATCH_1 STREQUAL ARG_VERSION)
        message(FATAL_ERROR "${hint}; the Qt package says ${ARG_VERSION} but its library ${ARG_LIBRARY} "
                            "is ${CMAKE_MATCH_1}: the package files and the library come from different installs.")
    endif()
    # The private headers live in a folder named after their release.
    set(header_versions "")
    foreach(dir ${ARG_PRIVATE_INCLUDES})
        if(dir MATCHES "/Qt[A-Za-z]+/([0-9]+\\.[0-9]+\\.[0-9]+)(/|$)")
            list(APPEND header_versions ${CMAKE_MATCH_1})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES header_versions)
    if(NOT header_versions)
        message(FATAL_ERROR "${hint}, but no private headers of a known release were found "
                            "(include folders: ${ARG_PRIVATE_INCLUDES}). Install Qt's private development files.")
    endif()
    foreach(header_version ${header_versions})
        if(NOT header_version STREQUAL ARG_VERSION)
            message(FATAL_ERROR "${hint}; its private headers are of Qt ${header_version} but the library is "
                                "${ARG_VERSION}. Install the private development files of the same release.")
        endif()
    endforeach()
endfunction()

# The same check for the Qt this build found.
function(zq_check_found_qt_layout)
    set(includes "")
    foreach(target Qt6::CorePrivate Qt6::GuiPrivate)
        get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
        if(dirs)
            list(APPEND includes ${dirs})
        endif()
    endforeach()
    set(library "")
    foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_NONE IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION)
        get_target_property(location Qt6::Core ${property})
        if(location)
            set(library ${location})
            break()
        endif()
    endforeach()
    zq_check_qt_layout(VERSION "${Qt6Core_VERSION}" LIBRARY "${library}" PRIVATE_INCLUDES ${includes})
endfunction()
