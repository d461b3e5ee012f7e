# The terminal's whole-program tests need the terminal front end.
if(NOT KV_HAVE_NCURSES)
  return()
endif()

# The simulator in a real terminal, driven through tmux; skipped where tmux is missing.
add_test(NAME terminal_tmux_session
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_session_test.sh $<TARGET_FILE:simulator>)
set_tests_properties(terminal_tmux_session PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# The speaker's indicator during the siren of a breakdown, in tmux.
add_test(NAME terminal_tmux_siren
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_siren_test.sh $<TARGET_FILE:simulator>)
set_tests_properties(terminal_tmux_siren PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
# SIGTERM during a hard copy to a printer command that never reads.
add_test(NAME terminal_tmux_printer_signal
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_printer_signal_test.sh
                 $<TARGET_FILE:simulator>)
set_tests_properties(terminal_tmux_printer_signal PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
