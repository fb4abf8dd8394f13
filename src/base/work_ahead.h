// Runs numbered jobs on worker threads ahead of the caller, who takes the
// results one by one in number order. Only the jobs run in parallel;
// whatever the results lead to (catalogue, console, files) stays with the
// caller, so a run's output does not depend on the number of threads.
#ifndef SWATCHER_BASE_WORK_AHEAD_H_
#define SWATCHER_BASE_WORK_AHEAD_H_

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"

// Most worker threads one WorkAhead starts.
constexpr unsigned kMaxWorkThreads = 8;

template <typename Result>
class WorkAhead {
 public:
  using Job = std::function<Result(std::size_t)>;

  // Runs |job| for 0 .. |count| - 1. Workers run at most |aheadPerThread|
  // jobs per thread beyond the one the caller waits for. |threads| 0 picks
  // one per processor; with one thread or fewer than two jobs, take() runs
  // the job in the caller. |job| must be safe to run on several threads.
  WorkAhead(std::size_t count, Job job, std::size_t aheadPerThread, unsigned threads = 0)
      : count_(count), job_(std::move(job)) {
    if (threads == 0) threads = platform::processorCount();
    threads = std::min(threads, kMaxWorkThreads);
    if (threads < 2 || count < 2) return;
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    ahead_ = std::max<std::size_t>(1, threads * aheadPerThread);
    slots_.resize(ahead_);
    workers_.reserve(threads);
    try {
      for (unsigned t = 0; t < threads; ++t) workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // No more threads to be had: the ones started do the work. With none,
      // take() runs the jobs in the caller.
    }
  }

  ~WorkAhead() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    workable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

  // The result of job |k|; results must be taken in order 0, 1, 2, ...
  // Rethrows what the job threw.
  Result take(std::size_t k) {
    if (workers_.empty()) return job_(k);
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = slots_[k % ahead_];
    waiting_ = true;
    finished_.wait(lock, [&slot] { return slot.ready; });
    waiting_ = false;
    Result result = std::move(slot.result);
    std::exception_ptr failure = slot.failure;
    slot = Slot();
    taken_ = k + 1;
    lock.unlock();
    // One more job may be started now.
    workable_.notify_one();
    if (failure) std::rethrow_exception(failure);
    return result;
  }

 private:
  struct Slot {
    Result result{};
    std::exception_ptr failure;
    bool ready = false;
  };

  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      workable_.wait(lock,
                     [this] { return stopping_ || next_ >= count_ || next_ < taken_ + ahead_; });
      if (stopping_ || next_ >= count_) return;
      const std::size_t k = next_++;
      lock.unlock();
      Result result{};
      std::exception_ptr failure;
      try {
        result = job_(k);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      Slot& slot = slots_[k % ahead_];
      slot.result = std::move(result);
      slot.failure = failure;
      slot.ready = true;
      if (waiting_ && slots_[taken_ % ahead_].ready) finished_.notify_one();
    }
  }

  const std::size_t count_;
  const Job job_;
  std::size_t ahead_ = 0;
  std::mutex mutex_;
  std::condition_variable workable_;  // workers wait here for a job to start on
  std::condition_variable finished_;  // the caller waits here for its result
  std::vector<Slot> slots_;           // job k in slot k % ahead_; emptied when taken
  std::size_t next_ = 0;              // the next job a worker starts on
  std::size_t taken_ = 0;             // results the caller has taken
  bool waiting_ = false;              // the caller waits for a result
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

#endif  // SWATCHER_BASE_WORK_AHEAD_H_
