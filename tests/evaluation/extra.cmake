#The whole - program runs of the evaluation's tests start the simulator and the evaluation.
add_dependencies(kv_evaluation_tests simulator evaluation)
