# libsamplerate is only the yardstick of the rate-conversion benchmark, never linked into
# the program.
pkg_check_modules(SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)
zq_add_benchmark(audio DEPS zqaudio PkgConfig::SAMPLERATE)
