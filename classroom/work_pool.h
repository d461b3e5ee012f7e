// A fixed number of threads for the heavy work (best plans, reports), so that the event loop
// never waits for it and no more runs at once than the machine has cores.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace classroom {

class WorkPool {
 public:
  explicit WorkPool(unsigned threads);
  // Waits for the jobs that run; those still waiting are dropped.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  void Submit(std::function<void()> job);
  unsigned Threads() const { return static_cast<unsigned>(workers_.size()); }

 private:
  void Work();

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// The threads for the best plans: the cores less one for the event loop, at least one.
unsigned DefaultPoolThreads();

}  // namespace classroom
