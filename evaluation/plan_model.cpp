// The plan model solved by COIN-OR CBC. Each solve forks a child process that loads the
// programme, solves its relaxation and then the programme itself, and writes what it found into
// a pipe: CBC's driver keeps state of its own, which a child does not share, and a solve that
// aborts or outruns its limits ends the child, never the evaluation.
#include "evaluation/plan_model.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "evaluation/plan_mip.h"
#include "platform/host/host_fd.h"

namespace evaluation {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves far more address space than any limit would allow.
constexpr bool kMayLimitAddressSpace = false;
#else
constexpr bool kMayLimitAddressSpace = true;
#endif

// The child is killed when it has not answered within this many times its time, plus the
// grace: the solver stops itself by its time, but checks it only now and then, and its
// processor time, where it counts that, stretches on a machine shared with others.
constexpr double kWallPerSolverSecond = 2;
constexpr double kWallPerProcessorSecond = 4;
constexpr double kGraceSeconds = 5;
constexpr int kNoAnswer = 1;     // the child's exit code when it could not write its answer
constexpr int kOutOfMemory = 3;  // when the solver threw, as it does without memory

// What the child writes first, followed by `columns` values of the solution.
struct ChildAnswer {
  std::int32_t columns = 0;  // 0: no solution below the cutoff
  std::int32_t finished = 0;
  std::int32_t lpSolved = 0;
  double objective = 0;
  double bound = 0;
  double lpValue = 0;
};

// A child that is killed and reaped when it is left unwaited.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Wait();
  }
  void Kill() { kill(pid_, SIGKILL); }
  // The wait status.
  int Wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_;
};

void Load(const PlanMip& mip, OsiClpSolverInterface& solver) {
  std::vector<int> rowIndex, columnIndex;
  std::vector<double> factors, rowLow, rowHigh;
  for (std::size_t r = 0; r < mip.rows.size(); ++r) {
    for (const MipTerm& t : mip.rows[r].terms) {
      rowIndex.push_back(static_cast<int>(r));
      columnIndex.push_back(t.column);
      factors.push_back(t.factor);
    }
    rowLow.push_back(mip.rows[r].low);
    rowHigh.push_back(mip.rows[r].high);
  }
  CoinPackedMatrix matrix(false, rowIndex.data(), columnIndex.data(), factors.data(),
                          static_cast<CoinBigIndex>(factors.size()));
  matrix.setDimensions(static_cast<int>(mip.rows.size()), mip.Columns());
  solver.loadProblem(matrix, mip.low.data(), mip.high.data(), mip.cost.data(), rowLow.data(),
                     rowHigh.data());
  for (int c = 0; c < mip.Columns(); ++c) {
    if (mip.integer[c]) solver.setInteger(c);
  }
}

void LimitResources(const SolveLimits& limits) {
  if (kMayLimitAddressSpace && limits.memoryBytes > 0) {
    const rlimit memory{limits.memoryBytes, limits.memoryBytes};
    setrlimit(RLIMIT_AS, &memory);
  }
  const double threads = std::max(limits.threads, 1);
  const auto cpu = static_cast<rlim_t>(std::ceil(threads * limits.seconds + 2 * kGraceSeconds));
  const rlimit time{cpu, cpu + 1};
  setrlimit(RLIMIT_CPU, &time);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int QuietCallBack(CbcModel*, int) {
  return 0;
}

// In the child: solve and write the answer.
void SolveHere(const PlanMip& mip, double cutoff, const SolveLimits& limits, int fd) {
  LimitResources(limits);
  OsiClpSolverInterface solver;
  Load(mip, solver);
  solver.messageHandler()->setLogLevel(0);
  solver.setHintParam(OsiDoReducePrint, true, OsiHintTry);
  ChildAnswer answer;
  {
    OsiClpSolverInterface relaxation(solver);
    relaxation.messageHandler()->setLogLevel(0);
    relaxation.initialSolve();
    answer.lpSolved = relaxation.isProvenOptimal() ? 1 : 0;
    answer.lpValue = relaxation.getObjValue() + mip.fixedCost;
  }
  CbcModel model(solver);
  model.messageHandler()->setLogLevel(0);
  CbcSolverUsefulData data;
  data.noPrinting_ = true;
  data.useSignalHandler_ = false;
  CbcMain0(model, data);
  const std::string gap = std::to_string(limits.wantedGap);
  const std::string seconds = std::to_string(limits.seconds);
  const std::string below = std::to_string(cutoff - mip.fixedCost);
  // CBC's own threads only where asked for: "-threads 0" solves in this thread.
  const std::string threads = std::to_string(limits.threads > 1 ? limits.threads : 0);
  std::vector<const char*> arguments = {
      "evaluation",    "-log",    "0",           "-ratioGap", gap.c_str(),    "-sec",
      seconds.c_str(), "-cutoff", below.c_str(), "-threads",  threads.c_str()};
  if (!limits.processorTime || limits.threads > 1) {
    arguments.push_back("-timeMode");
    arguments.push_back("elapsed");
  }
  if (!limits.presolve) {
    for (const char* a : {"-presolve", "off", "-preprocess", "off"}) arguments.push_back(a);
  }
  arguments.push_back("-solve");
  arguments.push_back("-quit");
  CbcMain1(static_cast<int>(arguments.size()), arguments.data(), model, QuietCallBack, data);
  const double* x = model.bestSolution();
  answer.finished = model.isSecondsLimitReached() ? 0 : 1;
  answer.bound = model.getBestPossibleObjValue() + mip.fixedCost;
  if (x != nullptr) {
    answer.columns = model.getNumCols();
    answer.objective = model.getObjValue() + mip.fixedCost;
  }
  const bool written =
      WriteAll(fd, &answer, sizeof answer) &&
      (x == nullptr || WriteAll(fd, x, sizeof(double) * static_cast<std::size_t>(answer.columns)));
  _exit(written ? 0 : kNoAnswer);
}

constexpr int kProgressEveryMs = 250;

// Everything the child writes, until it closes the pipe or the time (with grace) is up.
bool ReadAnswer(int fd, const SolveLimits& limits, std::string& bytes) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point begin = Clock::now();
  const Clock::time_point deadline =
      begin +
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
          (limits.processorTime ? kWallPerProcessorSecond : kWallPerSolverSecond) * limits.seconds +
          kGraceSeconds));
  char buffer[1 << 14];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready =
        poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), kProgressEveryMs)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready == 0) {
      if (limits.progress) {
        const double used = std::chrono::duration<double>(Clock::now() - begin).count();
        limits.progress(std::min(used / std::max(limits.seconds, 1e-3), 1.0));
      }
      continue;
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string FailureOf(int status, bool timedOut) {
  if (timedOut) return "der Löser brauchte länger als erlaubt";
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    if (signal == SIGXCPU) return "der Löser brauchte länger als erlaubt";
    std::string text = "der Löser brach ab (Signal ";
    text += std::to_string(signal);
    text += ", ";
    text += strsignal(signal);
    text += ")";
    return text;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemory)
    return "der Löser bekam nicht genug Speicher";
  return "der Löser gab keine Antwort";
}

}  // namespace

bool PlanModelAvailable() {
  return true;
}

MipSolution SolvePlanMip(const PlanMip& mip, double cutoff, const SolveLimits& limits) {
  MipSolution solution;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    solution.failed = true;
    solution.failure = std::string("kein Kanal zum Löser: ") + std::strerror(errno);
    return solution;
  }
  platform::HostFd reading(fds[0]);
  platform::HostFd writing(fds[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    reading.Close();
    // Nothing may leave the child but its answer: out of memory, the solver throws.
    try {
      SolveHere(mip, cutoff, limits, writing.Get());
    } catch (...) {
      _exit(kOutOfMemory);
    }
    _exit(kNoAnswer);
  }
  if (pid < 0) {
    solution.failed = true;
    solution.failure = std::string("kein Prozess für den Löser: ") + std::strerror(errno);
    return solution;
  }
  Child child(pid);
  writing.Close();
  std::string bytes;
  const bool complete = ReadAnswer(reading.Get(), limits, bytes);
  if (!complete) child.Kill();
  const int status = child.Wait();
  ChildAnswer answer;
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!complete || !exited || bytes.size() < sizeof answer) {
    solution.failed = true;
    solution.failure = FailureOf(status, !complete);
    return solution;
  }
  std::memcpy(&answer, bytes.data(), sizeof answer);
  const std::size_t expected =
      sizeof answer + sizeof(double) * static_cast<std::size_t>(std::max(answer.columns, 0));
  if (bytes.size() != expected || (answer.columns != 0 && answer.columns != mip.Columns())) {
    solution.failed = true;
    solution.failure = "die Antwort des Lösers war unvollständig";
    return solution;
  }
  solution.finished = answer.finished != 0;
  solution.lpSolved = answer.lpSolved != 0;
  solution.lpValue = answer.lpValue;
  solution.bound = answer.bound;
  if (answer.columns > 0) {
    solution.x.resize(static_cast<std::size_t>(answer.columns));
    std::memcpy(solution.x.data(), bytes.data() + sizeof answer,
                sizeof(double) * solution.x.size());
    solution.score = answer.objective;
  } else if (solution.finished) {
    solution.bound = cutoff;  // the search ran to its end without a solution below the cutoff
  }
  return solution;
}

}  // namespace evaluation
