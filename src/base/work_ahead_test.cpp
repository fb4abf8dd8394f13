#include "base/work_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/growing_list.h"
#include "collect/declaration_scanner.h"
#include "platform/disk_file_system.h"

namespace fs = std::filesystem;

namespace {

// Files of different sizes and contents, some missing, so that workers
// finish out of order.
class WorkAheadFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("swatcher-work-ahead-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (int k = 0; k < 60; ++k) {
      std::string path = (dir_ / ("lib" + std::to_string(k) + ".inc")).string();
      paths_.push_back(path);
      if (k % 7 == 3) continue;  // never created: cannot be opened
      std::ofstream out(path, std::ios::binary);
      const int declarations = (k * 37) % 300;
      for (int d = 0; d < declarations; ++d) {
        out << "#declare T" << k << "_" << d << " = texture { pigment { rgb 1 } }\n";
        if (d % 5 == 0) out << "/* #declare Hidden = texture { } */\n";
      }
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::vector<std::string> paths_;

  // Scans file |k| of the fixture, as the program's scanning threads do.
  WorkAhead<FileScan>::Job scanJob() {
    return [this](std::size_t k, WorkAhead<FileScan>::Room& room) {
      return scanFile(diskFileSystem(), paths_[k], DeclarationKind::Texture,
                      [&room](std::size_t bytes) { room.reserve(bytes); });
    };
  }
};

TEST_F(WorkAheadFiles, GivesEveryFileTheSequentialScanInOrder) {
  std::vector<FileScan> expected;
  for (const std::string& path : paths_)
    expected.push_back(scanFile(diskFileSystem(), path, DeclarationKind::Texture));
  ASSERT_EQ(expected[3].listing, "");  // missing
  ASSERT_NE(expected[1].listing.find("  T1_0\n"), std::string::npos);
  ASSERT_EQ(expected[1].listing.find("Hidden"), std::string::npos);

  for (unsigned threads : {1u, 2u, 3u, 8u}) {
    WorkAhead<FileScan> scans(paths_.size(), scanJob(), 4096, threads);
    for (std::size_t k = 0; k < paths_.size(); ++k) {
      const FileScan scan = scans.take(k);
      EXPECT_EQ(scan.names.count(), expected[k].names.count()) << "threads " << threads;
      EXPECT_EQ(scan.listing, expected[k].listing) << "threads " << threads << ", file " << k;
    }
  }
}

TEST_F(WorkAheadFiles, StopsCleanlyWhenNotAllFilesAreTaken) {
  for (std::size_t taken : {std::size_t{0}, std::size_t{1}, std::size_t{25}}) {
    WorkAhead<FileScan> scans(paths_.size(), scanJob(), 4096, 4);
    for (std::size_t k = 0; k < taken; ++k) scans.take(k);
  }  // the destructor joins the workers; a hang here fails by timeout
}

// Jobs added while the workers run, as a walk finds files: their inputs
// stay in place in a growing list, the workers run ahead while the caller
// takes slowly, and far more jobs than results can wait pass through.
TEST(WorkAhead, TakesJobsAddedWhileItRuns) {
  constexpr std::size_t kJobs = 20000;
  for (unsigned threads : {1u, 3u, 8u}) {
    GrowingList<std::string> inputs;
    WorkAhead<std::string> jobs(
        [&inputs](std::size_t k, WorkAhead<std::string>::Room&) { return inputs[k] + "!"; },
        1 << 20, threads);
    std::thread adder([&] {
      for (std::size_t k = 0; k < kJobs; ++k) {
        inputs.push_back("job " + std::to_string(k));
        // Added in uneven groups, with pauses, so that workers run dry.
        if (k % 997 == 0 || k + 1 == kJobs) jobs.addJobs(inputs.size());
        if (k % 4999 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      jobs.close();
    });
    std::size_t k = 0;
    for (; jobs.hasJob(k); ++k) {
      if (k % 3000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_EQ(jobs.take(k), "job " + std::to_string(k) + "!") << "threads " << threads;
    }
    adder.join();
    EXPECT_EQ(k, kJobs) << "threads " << threads;
    EXPECT_FALSE(jobs.hasJob(kJobs));
  }
}

TEST(WorkAhead, CallerRunsJobsWhileItsResultIsNotReady) {
  // One worker beside the caller, and every job the worker starts waits
  // until the caller has run one itself: a caller that only waited for its
  // result would never see one (the worker gives up after some seconds).
  for (const bool known : {true, false}) {
    constexpr std::size_t kJobs = 40;
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable ranInCaller;
    bool callerRan = false, gaveUp = false;
    auto job = [&](std::size_t k, WorkAhead<std::string>::Room&) {
      std::unique_lock<std::mutex> lock(mutex);
      if (std::this_thread::get_id() == caller) {
        callerRan = true;
        ranInCaller.notify_all();
      } else if (!ranInCaller.wait_for(lock, std::chrono::seconds(5), [&] { return callerRan; })) {
        gaveUp = true;
      }
      return "job " + std::to_string(k);
    };
    std::unique_ptr<WorkAhead<std::string>> jobs =
        known ? std::make_unique<WorkAhead<std::string>>(kJobs, job, 1 << 20, 2)
              : std::make_unique<WorkAhead<std::string>>(job, 1 << 20, 2);
    if (!known) {
      jobs->addJobs(kJobs);
      jobs->close();
    }
    for (std::size_t k = 0; k < kJobs; ++k)
      ASSERT_EQ(jobs->take(k), "job " + std::to_string(k)) << "known " << known;
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(callerRan) << "known " << known;
    EXPECT_FALSE(gaveUp) << "known " << known;
  }
}

TEST(WorkAhead, StopsCleanlyWhileJobsAreStillComing) {
  // Dropped with jobs added but not closed, taken or not: the destructor
  // joins the workers, who may be waiting for jobs or for room.
  for (std::size_t taken : {std::size_t{0}, std::size_t{10}}) {
    WorkAhead<int> jobs([](std::size_t k, WorkAhead<int>::Room&) { return static_cast<int>(k); },
                        1 << 20, 4);
    jobs.addJobs(5000);
    for (std::size_t k = 0; k < taken; ++k) ASSERT_EQ(jobs.take(k), static_cast<int>(k));
  }
}

TEST(WorkAhead, PassesAJobsFailureToTheCallerAndGoesOn) {
  for (unsigned threads : {1u, 4u}) {
    WorkAhead<int> jobs(
        20,
        [](std::size_t k, WorkAhead<int>::Room&) {
          if (k == 7) throw std::runtime_error("job 7");
          return static_cast<int>(k) * 3;
        },
        1 << 20, threads);
    for (std::size_t k = 0; k < 20; ++k) {
      if (k == 7) {
        EXPECT_THROW(jobs.take(k), std::runtime_error);
      } else {
        EXPECT_EQ(jobs.take(k), static_cast<int>(k) * 3);
      }
    }
  }
}

TEST(WorkAhead, RoomReadAheadStaysWithinTheBudget) {
  // Jobs of 10 bytes under budgets below, at and above one job's room; the
  // caller takes slowly, so unbounded workers would run through all jobs.
  struct Case {
    std::uint64_t budget;
    std::uint64_t jobBytes;
  };
  for (const Case& c : {Case{25, 10}, Case{10, 10}, Case{5, 10}, Case{1000, 10}}) {
    std::atomic<std::uint64_t> held{0}, mostHeld{0};
    WorkAhead<int> jobs(
        200,
        [&](std::size_t k, WorkAhead<int>::Room& room) {
          room.reserve(c.jobBytes);
          const std::uint64_t now = held += c.jobBytes;
          std::uint64_t most = mostHeld;
          while (now > most && !mostHeld.compare_exchange_weak(most, now)) {
          }
          return static_cast<int>(k);
        },
        c.budget, 4);
    for (std::size_t k = 0; k < 200; ++k) {
      if (k % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_EQ(jobs.take(k), static_cast<int>(k));
      held -= c.jobBytes;
    }
    // The job the caller waits for and one it runs itself may come on top
    // of the budget, and this count lags the taking by one job.
    EXPECT_LE(mostHeld, std::max(c.budget, c.jobBytes) + 3 * c.jobBytes) << "budget " << c.budget;
  }
}

}  // namespace
