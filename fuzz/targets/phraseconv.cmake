zq_add_fuzz_target(phraseconv DEPS zqphrase)
