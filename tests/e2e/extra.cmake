# Some whole-program runs start the built simulator itself, several at once.
add_dependencies(kv_e2e_tests simulator)
