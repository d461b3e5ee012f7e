# The simulator in a real terminal, driven through tmux; skipped where tmux is missing.
add_test(NAME terminal_tmux_session
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_session_test.sh $<TARGET_FILE:simulator>)
set_tests_properties(terminal_tmux_session PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
