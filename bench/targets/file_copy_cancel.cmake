# A cancelled copy of a large desktop drop: the time from the cancel to the end of the command.
zq_add_benchmark(file_copy_cancel DEPS zqfiles)
