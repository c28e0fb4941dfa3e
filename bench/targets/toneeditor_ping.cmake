# The stand-alone tone editor's Tone window answering the window manager's ping on a real
# X display (Xvfb) while it transfers a set or writes an output.
find_package(PkgConfig)
if(PkgConfig_FOUND)
    pkg_check_modules(ZQ_XCB IMPORTED_TARGET xcb)
endif()
if(ZQ_XCB_FOUND)
    zq_add_benchmark(toneeditor_ping DEPS zqtoneeditorapp zqmidisim Qt6::Widgets PkgConfig::ZQ_XCB)
endif()
