# The wave data generator laying 40 MB of waves out, against cat of the same files.
zq_add_benchmark(wavedata DEPS zqtoneeditortools zqresources)
