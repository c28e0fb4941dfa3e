# The main window's answers to the window manager's ping on a real X display (Xvfb) while
# Parameter Edit is entered, performances are chosen, pages show for the first time, the
# DSP switches of part 1 are pressed, a package is sent and WAV files are imported.
find_package(PkgConfig)
if(PkgConfig_FOUND)
    pkg_check_modules(ZQ_XCB IMPORTED_TARGET xcb)
endif()
if(ZQ_XCB_FOUND)
    zq_add_benchmark(window_ping DEPS zqapp zqparamedit zqmidisim Qt6::Widgets PkgConfig::ZQ_XCB)
endif()
