// Runs numbered jobs on worker threads ahead of the caller, who takes the
// results one by one in number order and runs jobs itself while it waits.
// The jobs may be known all at once or become known while the workers run
// (files found by a walk that is still going on). Only the jobs run in
// parallel; whatever the results lead to (catalogue, console, files) stays
// with the caller, so a run's output does not depend on the number of
// threads.
#ifndef SWATCHER_BASE_WORK_AHEAD_H_
#define SWATCHER_BASE_WORK_AHEAD_H_

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"

// Most worker threads one WorkAhead starts.
constexpr unsigned kMaxWorkThreads = 16;

template <typename Result>
class WorkAhead {
 public:
  // Handed to each job, which asks for room for what it holds (its input
  // as it reads it, or its result once made), so that the work done ahead
  // of the caller stays within the budget.
  class Room {
   public:
    // Waits while |bytes| more would pass the budget, unless the caller
    // waits for this very job (which always gets its room) or runs it (and
    // so cannot wait for room that only it gives back).
    void reserve(std::uint64_t bytes) {
      if (owner_ != nullptr && inCaller_)
        owner_->held_ += bytes;
      else if (owner_ != nullptr)
        owner_->reserve(job_, bytes);
      reserved_ += bytes;
    }

   private:
    friend class WorkAhead;
    Room(WorkAhead* owner, std::size_t job, bool inCaller)
        : owner_(owner), job_(job), inCaller_(inCaller) {}
    WorkAhead* owner_;
    std::size_t job_;
    bool inCaller_;
    std::uint64_t reserved_ = 0;
  };

  using Job = std::function<Result(std::size_t, Room&)>;

  // Runs |job| for each job added with addJobs(). The jobs running or done
  // but not yet taken hold at most |budget| bytes of room between them (one
  // job alone may hold more, and so may one the caller runs). |threads| is
  // the number of threads that run jobs, the caller's included; 0 picks one
  // per processor. With one, take() runs each job in the caller. |job| must
  // be safe to run on several threads, and must close the files it opens:
  // each worker has a table of open files of its own where the system
  // allows it.
  WorkAhead(Job job, std::uint64_t budget, unsigned threads = 0)
      : WorkAhead(std::move(job), budget, threads, kUnknownCount) {}

  // Runs |job| for 0 .. |count| - 1, all known at once; with fewer than two
  // jobs, take() runs the job in the caller.
  WorkAhead(std::size_t count, Job job, std::uint64_t budget, unsigned threads = 0)
      : WorkAhead(std::move(job), budget, threads, count) {
    addJobs(count);
    close();
  }

  ~WorkAhead() {
    stopping_ = true;
    { std::lock_guard<std::mutex> lock(mutex_); }
    roomFreed_.notify_all();
    jobsAdded_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    for (std::size_t k = 0; k < slotsBuilt_; ++k) std::destroy_at(&slots_[k]);
    if (slots_ != nullptr) std::allocator<Slot>().deallocate(slots_, slotCount_);
  }

  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

  // Jobs 0 .. |count| - 1 may run; |count| never shrinks. Whatever the jobs
  // read for them must be in place before. Called from one thread only.
  void addJobs(std::size_t count) {
    if (!inCaller_) {
      for (; slotsBuilt_ < std::min(count, slotCount_); ++slotsBuilt_)
        std::construct_at(&slots_[slotsBuilt_]);
      // A worker for every few jobs known, up to the number of threads:
      // starting threads costs more than a handful of small files.
      startWorkers(static_cast<unsigned>(std::min<std::size_t>(mostWorkers_, 1 + count / 4)));
    }
    added_ = count;
    // A caller waiting for a job or for a result may run the new jobs.
    const bool caller = callerWaits_ || waitingFor_ != kNobody, workers = idleWorkers_ > 0;
    if (!caller && !workers) return;
    { std::lock_guard<std::mutex> lock(mutex_); }
    if (caller) {
      callerWoken_.notify_one();
      finished_.notify_one();
    }
    // One worker; it wakes the next when it leaves jobs behind, so that a
    // few new jobs do not wake every worker.
    if (workers) jobsAdded_.notify_one();
  }

  // No jobs come after those added.
  void close() {
    closed_ = true;
    { std::lock_guard<std::mutex> lock(mutex_); }
    callerWoken_.notify_one();
    jobsAdded_.notify_all();
  }

  // True when job |k| exists: waits until it is added or the jobs are closed.
  bool hasJob(std::size_t k) {
    if (k < added_) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    callerWaits_ = true;
    callerWoken_.wait(lock, [&] { return k < added_ || closed_; });
    callerWaits_ = false;
    return k < added_;
  }

  // The result of job |k|, an added job; results must be taken in order 0,
  // 1, 2, ... Rethrows what the job threw.
  Result take(std::size_t k) {
    if (inCaller_) {
      Room room(nullptr, k, true);
      return job_(k, room);
    }
    Slot& slot = slots_[k % kSlots];
    // Rather than sleep while its result is not ready, the caller runs the
    // next job no worker has started (often job |k| itself): with as many
    // threads as processors, a caller that only waited would leave one
    // processor idle or, sharing it, wake and sleep in turn with a worker.
    while (!slot.ready.load()) {
      if (help(k)) continue;
      std::unique_lock<std::mutex> lock(mutex_);
      waitingFor_ = k;
      // Workers waiting for a slot are woken now at the latest.
      if (slotWaiters_ > 0) roomFreed_.notify_all();
      finished_.wait(lock, [&] { return slot.ready.load() || mayHelp(k, next_); });
      waitingFor_ = kNobody;
    }
    Result result = std::move(slot.result);
    slot.result = Result();
    const std::exception_ptr failure = std::move(slot.failure);
    slot.failure = nullptr;
    const std::uint64_t held = held_ -= slot.reserved;
    slot.ready.store(false, std::memory_order_relaxed);
    taken_ = k + 1;  // hands the slot on to job k + kSlots
    // Workers waiting for room are woken when the job they hold comes up or
    // half the budget is free again, those waiting for a slot when a good
    // part of the slots are free, not for every result taken.
    if ((roomWaiters_ > 0 && (firstWaiting_ == k + 1 || held <= budget_ / 2)) ||
        (slotWaiters_ > 0 && (k + 1) % (kSlots / 8) == 0)) {
      { std::lock_guard<std::mutex> lock(mutex_); }
      roomFreed_.notify_all();
    }
    if (failure) std::rethrow_exception(failure);
    return result;
  }

 private:
  static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);
  static constexpr std::size_t kUnknownCount = static_cast<std::size_t>(-1);
  // Most jobs a worker takes at once; fewer towards the end, so that the
  // last ones spread over all workers.
  static constexpr std::size_t kLargestBatch = 256;
  // Results wait in a ring of slots: a job runs only once its slot is free,
  // at most this many jobs ahead of the caller.
  static constexpr std::size_t kSlots = 4096;
  // How far past the job the caller waits for a worker goes on before it
  // wakes the caller.
  static constexpr std::size_t kLead = 128;
  // How long a worker out of jobs looks for new ones before it sleeps.
  static constexpr std::chrono::microseconds kLookForJobs{20};

  struct Slot {
    Result result{};
    std::exception_ptr failure;
    std::uint64_t reserved = 0;
    std::atomic<bool> ready{false};
  };

  WorkAhead(Job job, std::uint64_t budget, unsigned threads, std::size_t count)
      : job_(std::move(job)), budget_(budget) {
    if (threads == 0) threads = platform::processorCount();
    // The caller is one of the threads.
    unsigned workers = std::min(threads - 1, kMaxWorkThreads);
    if (count != kUnknownCount)
      workers = static_cast<unsigned>(std::min<std::size_t>(workers, count < 2 ? 0 : count - 1));
    if (workers == 0) return;
    threads_ = workers + 1;
    mostWorkers_ = workers;
    callerProcessor_ = platform::currentProcessor();
    // The slots are built as jobs come to need them: a run of a few files
    // touches only the memory of a few.
    slotCount_ = std::min(count, kSlots);
    slots_ = std::allocator<Slot>().allocate(slotCount_);
    workers_.reserve(threads);
    // One worker now, the others as jobs come (see addJobs). Without it,
    // take() runs the jobs in the caller.
    startWorkers(1);
    inCaller_ = workers_.empty();
  }

  // True when the caller, waiting for job |k|, may run job |next|: one that
  // exists, whose slot is free and for which there is room.
  bool mayHelp(std::size_t k, std::size_t next) const {
    return next < added_ && next < k + kSlots && held_ < budget_ && !stopping_;
  }

  // Runs the next job not yet started, if the caller waiting for job |k|
  // may; false when there was none.
  bool help(std::size_t k) {
    std::size_t next = next_;
    if (!mayHelp(k, next)) return false;
    if (next_.compare_exchange_strong(next, next + 1)) run(next, true);
    return true;
  }

  void reserve(std::size_t job, std::uint64_t bytes) {
    auto fits = [&](std::uint64_t held) {
      return stopping_ || job == taken_ || held + bytes <= budget_;
    };
    std::uint64_t held = held_;
    for (;;) {
      if (fits(held)) {
        if (held_.compare_exchange_weak(held, held + bytes)) return;
        continue;
      }
      // The caller may wait for a job done before this one.
      wakeCaller();
      std::unique_lock<std::mutex> lock(mutex_);
      waitingJobs_.push_back(job);
      firstWaiting_ = *std::min_element(waitingJobs_.begin(), waitingJobs_.end());
      ++roomWaiters_;
      roomFreed_.wait(lock, [&] { return fits(held_); });
      --roomWaiters_;
      waitingJobs_.erase(std::find(waitingJobs_.begin(), waitingJobs_.end(), job));
      firstWaiting_ = waitingJobs_.empty()
                          ? kNobody
                          : *std::min_element(waitingJobs_.begin(), waitingJobs_.end());
      held = held_;
    }
  }

  void work(unsigned worker) {
    // Each worker starts on a processor of its own.
    platform::spreadThread(callerProcessor_, worker);
    // Workers open and close a file for each job; with a table of their own
    // they do not contend for the one all threads would share.
    platform::ownFileTable();
    for (;;) {
      std::size_t first = next_;
      std::size_t last;
      for (;;) {
        if (stopping_) return;
        const std::size_t added = added_;
        if (first < added) {
          const std::size_t batch = (added - first) / (threads_ * 4);
          last = first + std::clamp<std::size_t>(batch, 1, kLargestBatch);
          if (next_.compare_exchange_weak(first, last)) {
            if (last < added_ && idleWorkers_ > 0) {
              { std::lock_guard<std::mutex> lock(mutex_); }
              jobsAdded_.notify_one();
            }
            break;
          }
          continue;
        }
        if (closed_ && first >= added_) return;
        if (awaitJobsBriefly()) {
          first = next_;
          continue;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        ++idleWorkers_;
        jobsAdded_.wait(lock, [&] { return stopping_ || closed_ || next_ < added_; });
        --idleWorkers_;
        first = next_;
      }
      for (std::size_t k = first; k < last && !stopping_; ++k) {
        run(k);
        // A caller waiting for a job of this batch that is done is woken
        // once the batch is done or has gone kLead jobs past that job, not
        // for each job: it would otherwise sleep and wake once per job as
        // soon as it keeps up.
        const std::size_t waited = waitingFor_;
        if (first <= waited && waited <= k && (k + 1 == last || k >= waited + kLead)) wakeCaller();
      }
    }
  }

  // Looks for new jobs for a short while before the worker sleeps; true when
  // there is something to do. Waking a sleeping worker can take a tenth of a
  // millisecond, as long as scanning a large file, while the walk often adds
  // the next jobs within microseconds.
  bool awaitJobsBriefly() const {
    const auto until = std::chrono::steady_clock::now() + kLookForJobs;
    for (unsigned n = 1;; ++n) {
      if (stopping_ || closed_ || next_ < added_) return true;
      if (n % 64 == 0 && std::chrono::steady_clock::now() >= until) return false;
    }
  }

  // Starts workers until |wanted| run. Where no more threads are to be had,
  // the ones started do the work.
  void startWorkers(unsigned wanted) {
    try {
      while (workers_.size() < wanted) {
        const auto worker = static_cast<unsigned>(workers_.size());
        workers_.emplace_back([this, worker] { work(worker); });
      }
    } catch (const std::system_error&) {
      mostWorkers_ = static_cast<unsigned>(workers_.size());
    }
  }

  // Wakes the caller waiting for a result, if any.
  void wakeCaller() {
    if (waitingFor_ == kNobody) return;
    { std::lock_guard<std::mutex> lock(mutex_); }
    finished_.notify_one();
  }

  void run(std::size_t k, bool inCaller = false) {
    if (k >= taken_ + kSlots) {
      // The slot still holds the result of job k - kSlots.
      wakeCaller();
      std::unique_lock<std::mutex> lock(mutex_);
      ++slotWaiters_;
      roomFreed_.wait(lock, [&] { return stopping_ || k < taken_ + kSlots; });
      --slotWaiters_;
      if (stopping_) return;
    }
    Slot& slot = slots_[k % kSlots];
    Room room(this, k, inCaller);
    try {
      slot.result = job_(k, room);
    } catch (...) {
      slot.failure = std::current_exception();
    }
    slot.reserved = room.reserved_;
    slot.ready = true;
  }

  const Job job_;
  const std::uint64_t budget_;
  std::size_t threads_ = 1;   // the threads that run jobs, the caller's included
  int callerProcessor_ = -1;  // where the caller ran when the workers were planned
  unsigned mostWorkers_ = 0;  // the producer's: no more are started
  bool inCaller_ = true;      // no worker: take() runs the jobs
  Slot* slots_ = nullptr;     // job k's result waits in slot k % kSlots
  std::size_t slotCount_ = 0;
  std::size_t slotsBuilt_ = 0;                      // slots 0 .. slotsBuilt_ - 1 are built
  std::atomic<std::size_t> added_{0};               // jobs that may run
  std::atomic<bool> closed_{false};                 // no more jobs come
  std::atomic<std::size_t> next_{0};                // the next job a worker starts on
  std::atomic<std::size_t> taken_{0};               // results the caller has taken
  std::atomic<std::uint64_t> held_{0};              // room held by jobs not yet taken
  std::atomic<std::size_t> waitingFor_{kNobody};    // the job the caller waits for
  std::atomic<unsigned> roomWaiters_{0};            // workers waiting for room
  std::atomic<unsigned> slotWaiters_{0};            // workers waiting for a slot
  std::atomic<unsigned> idleWorkers_{0};            // workers waiting for jobs
  std::atomic<bool> callerWaits_{false};            // the caller waits for jobs
  std::atomic<std::size_t> firstWaiting_{kNobody};  // the lowest job waiting for room
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable finished_;      // the caller waits here for its result
  std::condition_variable roomFreed_;     // workers wait here for room or a slot
  std::condition_variable jobsAdded_;     // idle workers wait here for jobs
  std::condition_variable callerWoken_;   // the caller waits here for jobs
  std::vector<std::size_t> waitingJobs_;  // guarded by mutex_
  std::vector<std::thread> workers_;
};

#endif  // SWATCHER_BASE_WORK_AHEAD_H_
