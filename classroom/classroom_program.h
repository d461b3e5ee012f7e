// The classroom server as a program: its options, the store, the teacher's secret, the round,
// the addresses it prints and the event loop until it is stopped.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace classroom {

// Returns the exit code: 0 after a stop by SIGINT or SIGTERM, 1 when the server cannot start.
int RunClassroom(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace classroom
