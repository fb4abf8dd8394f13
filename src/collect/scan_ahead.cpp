/*
 * Workers claim files in list order under the mutex, scan them unlocked and leave each result, or
 * the exception it raised, in a ring of slots. take() empties the slots in the same order, and
 * each take lets the workers start one more file. Because a worker starts file k only while k <
 * taken_ + ahead_, two untaken files cannot share a slot.
 */
#include "collect/scan_ahead.h"

#include <algorithm>

ScanAhead::ScanAhead(const std::vector<const std::string*>& paths, bool colorMode,
                     unsigned threads)
    : paths_(paths), colorMode_(colorMode) {
  // hardware_concurrency() may return 0 when the count is unknown; max() turns that into 1.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(threads, kMaxScanThreads);
  if (threads < 2 || paths.size() < 2) return;
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, paths.size()));
  ahead_ = threads * kFilesAheadPerThread;
  // The slots must exist before the first thread starts, as a worker indexes them without
  // checking.
  slots_.resize(ahead_);
  workers_.reserve(threads);
  try {
    for (unsigned t = 0; t < threads; ++t) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started do the work. With none,
    // take() scans in the caller.
  }
}

ScanAhead::~ScanAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so a worker between its check and its wait cannot miss the wake-up.
    stopping_ = true;
  }
  workable_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ScanAhead::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workable_.wait(lock, [this] {
      return stopping_ || next_ >= paths_.size() || next_ < taken_ + ahead_;
    });
    if (stopping_ || next_ >= paths_.size()) return;
    const std::size_t k = next_++;
    lock.unlock();
    FileScan scan;
    std::exception_ptr failure;
    try {
      scan = scanFile(*paths_[k], colorMode_);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    Slot& slot = slots_[k % ahead_];
    slot.scan = std::move(scan);
    slot.failure = failure;
    slot.ready = true;
    if (waiting_ && slots_[taken_ % ahead_].ready) finished_.notify_one();
  }
}

FileScan ScanAhead::take(std::size_t k) {
  if (workers_.empty()) return scanFile(*paths_[k], colorMode_);
  std::unique_lock<std::mutex> lock(mutex_);
  Slot& slot = slots_[k % ahead_];
  waiting_ = true;
  finished_.wait(lock, [&slot] { return slot.ready; });
  waiting_ = false;
  FileScan scan = std::move(slot.scan);
  std::exception_ptr failure = slot.failure;
  // Clears |ready| before taken_ opens this slot to file k + ahead_; otherwise that file's take()
  // would not wait.
  slot = Slot();
  taken_ = k + 1;
  lock.unlock();
  // One more file may be started now.
  workable_.notify_one();
  // The slot is already free here, so the caller can go on with the next file after a failure.
  if (failure) std::rethrow_exception(failure);
  return scan;
}
