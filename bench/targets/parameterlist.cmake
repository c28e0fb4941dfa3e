# The parameter list and the C source of up to 100 piano sets (the largest template).
zq_add_benchmark(parameterlist DEPS zqtoneeditortools zqresources)
