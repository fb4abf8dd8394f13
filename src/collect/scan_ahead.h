// Scans a known list of files on worker threads, ahead of the caller, who
// takes the results one by one in list order. Only the scanning runs in
// parallel; everything the results lead to (catalogue, console) stays with
// the caller, so a run's output does not depend on the number of threads.
#ifndef SWATCHER_COLLECT_SCAN_AHEAD_H_
#define SWATCHER_COLLECT_SCAN_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "collect/declaration_scanner.h"

// Most worker threads one scan starts.
constexpr unsigned kMaxScanThreads = 8;
// How many files the workers may scan beyond the one the caller waits for.
constexpr std::size_t kFilesAheadPerThread = 4;

class ScanAhead {
 public:
  // |paths| must outlive this object. |threads| 0 picks one per processor.
  // With one thread or fewer than two files, take() scans in the caller.
  ScanAhead(const std::vector<const std::string*>& paths, bool colorMode, unsigned threads = 0);
  ~ScanAhead();
  ScanAhead(const ScanAhead&) = delete;
  ScanAhead& operator=(const ScanAhead&) = delete;

  // The scan of file |k|; files must be taken in order 0, 1, 2, ...
  // Rethrows what scanning that file threw.
  FileScan take(std::size_t k);

 private:
  struct Slot {
    FileScan scan;
    std::exception_ptr failure;
    bool ready = false;
  };
  void work();

  const std::vector<const std::string*>& paths_;
  const bool colorMode_;
  std::size_t ahead_ = 0;
  std::mutex mutex_;
  std::condition_variable workable_;  // workers wait here for a file to start on
  std::condition_variable finished_;  // the caller waits here for its file
  std::vector<Slot> slots_;  // file k in slot k % ahead_; emptied when taken
  std::size_t next_ = 0;     // the next file a worker starts on
  std::size_t taken_ = 0;    // files the caller has taken
  bool waiting_ = false;     // the caller waits for a file
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

#endif  // SWATCHER_COLLECT_SCAN_AHEAD_H_
