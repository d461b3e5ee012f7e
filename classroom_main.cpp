// The classroom server: the pupils' browsers hand their days in, the teacher's page ranks them.
#include <iostream>
#include <string>
#include <vector>

#include "classroom/classroom_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return classroom::RunClassroom(args, std::cout, std::cerr);
}
