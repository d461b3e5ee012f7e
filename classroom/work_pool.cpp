#include "classroom/work_pool.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace classroom {
namespace {

constexpr int kPoolNice = 10;

}  // namespace

WorkPool::WorkPool(unsigned threads) {
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) workers_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkPool::Submit(std::function<void()> job) {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkPool::Work() {
  // Below the event loop: a pupil's hand-in is answered first, a best plan takes what is left.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPoolNice);
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> guard(lock_);
      wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

// The cores that this process may run on (taskset, a container's share), not all the machine's.
unsigned DefaultPoolThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0
                        ? CPU_COUNT(&set)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return cores > 1 ? static_cast<unsigned>(cores - 1) : 1;
}

}  // namespace classroom
