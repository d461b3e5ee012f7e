# The sources of the rules of the day and the day record, for the build and for the fuzz
# targets, which compile them with their own instrumentation.
set(kv_core_sources
    breakdowns.cpp
    day_cycle.cpp
    day_image.cpp
    day_results.cpp
    hourly_balance.cpp
    new_day.cpp
    plant_rules.cpp)
list(TRANSFORM kv_core_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
