// Runs a built program of this project as a child process, with standard input from a file and
// its standard output and error caught in files.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace evaltest {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Characters, not bytes, of a UTF-8 line.
inline std::size_t Utf8Width(const std::string& line) {
  std::size_t width = 0;
  for (const char c : line) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program at `binary`, run with the arguments; `input` goes to its standard input. The files
// that catch its output are made in `scratchFolder`.
inline ProgramRun RunProgram(const std::filesystem::path& binary,
                             const std::vector<std::string>& args,
                             const std::filesystem::path& scratchFolder,
                             const std::string& input = "") {
  // Appended piece by piece: GCC 12's optimiser warns falsely (-Wrestrict) about "." + string.
  std::string scratchName = ".";
  scratchName += binary.filename().string();
  scratchName += ".run";
  const std::filesystem::path scratch = scratchFolder / scratchName;
  std::filesystem::create_directories(scratch);
  std::ofstream(scratch / "in", std::ios::binary) << input;
  const std::string in = (scratch / "in").string();
  const std::string out = (scratch / "out").string();
  const std::string err = (scratch / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv = {binary.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, binary.c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProgramRun run;
  if (spawned != 0) return run;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  std::filesystem::remove_all(scratch);
  return run;
}

// The program of that name from the build tree.
inline ProgramRun RunBuiltProgram(const std::string& program, const std::vector<std::string>& args,
                                  const std::filesystem::path& scratchFolder,
                                  const std::string& input = "") {
  return RunProgram(std::filesystem::path(KV_BINARY_DIR) / program, args, scratchFolder, input);
}

// The text of each page of a PDF file, as poppler's pdftotext lays it out.
inline std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf,
                                             const std::filesystem::path& scratchFolder) {
  const ProgramRun run =
      RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}, scratchFolder);
  std::vector<std::string> pages;
  if (run.exitCode != 0) return pages;
  std::size_t start = 0;
  for (std::size_t end; (end = run.out.find('\f', start)) != std::string::npos; start = end + 1) {
    pages.push_back(run.out.substr(start, end - start));
  }
  return pages;
}

}  // namespace evaltest
