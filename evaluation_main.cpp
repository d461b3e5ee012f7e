// The evaluation: the results of a class's day files, each beside the best plan for its day.
#include <iostream>
#include <string>
#include <vector>

#include "evaluation/evaluation_program.h"
#include "platform/host/host_io.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return evaluation::RunEvaluation(args, std::cout, std::cerr,
                                   platform::IsTerminal(platform::kStandardError));
}
