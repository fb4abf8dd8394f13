#include "collect/file_walker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/memory_file_system.h"
#include "platform/disk_file_system.h"
#include "platform/platform.h"

namespace {

std::string root() { return platform::slashMayStartPath() ? "/m/" : "C:/m/"; }

// The visited paths, from |root()| on, with "/" separators.
std::vector<std::string> visits(FileSystem& fs, const std::string& pattern, bool recurse,
                                std::uint32_t* directories = nullptr) {
  std::vector<std::string> seen;
  CountedDirectories counted;
  const std::uint32_t hits = walkFiles(
      fs, pattern, recurse,
      [&seen](const std::string& path) {
        std::string shown = path;
        for (char& c : shown)
          if (c == '\\') c = '/';
        seen.push_back(shown.substr(shown.find("m/") + 2));
        return true;
      },
      counted);
  if (directories) *directories = hits;
  return seen;
}

}  // namespace

// With /R the subdirectories come first, deepest first and by name within a
// directory; hidden directories are passed over.
TEST(FileWalker, RecursionVisitsDeepestFirstAndSkipsHiddenDirectories) {
  MemoryFileSystem fs;
  const std::string r = root();
  for (const char* name : {"top.inc", "b/b.inc", "b/deep/d.inc", "a/a.inc", "a/note.txt",
                           ".hidden/h.inc", "b/.secret.inc"})
    fs.addFile(r + name, "");
  std::uint32_t directories = 0;
  EXPECT_EQ(visits(fs, r + "*.inc", true, &directories),
            (std::vector<std::string>{"a/a.inc", "b/deep/d.inc", "b/b.inc", "top.inc"}));
  EXPECT_EQ(directories, 4u);
  EXPECT_EQ(visits(fs, r + "*.inc", false), (std::vector<std::string>{"top.inc"}));
}

// A walk tells each directory's files as soon as they are in the plan, so
// that they can be scanned while it goes on; directories without matching
// files tell nothing.
TEST(FileWalker, PlanTellsEachDirectoryOnceItsFilesAreIn) {
  MemoryFileSystem fs;
  const std::string r = root();
  for (const char* name : {"top.inc", "a/a1.inc", "a/a2.inc", "a/deep/d.inc", "b/note.txt"})
    fs.addFile(r + name, "");
  WalkPlan plan;
  std::vector<std::size_t> told;
  planWalk(fs, r + "*.inc", true, plan, [&] { told.push_back(plan.files.size()); });
  EXPECT_EQ(told, (std::vector<std::size_t>{1, 3, 4}));
  ASSERT_EQ(plan.files.size(), 4u);
  auto directoryOf = [&plan](std::size_t k) {
    std::string shown = plan.files[k].listing->directory;
    for (char& c : shown)
      if (c == '\\') c = '/';
    return shown;
  };
  EXPECT_EQ(directoryOf(0), r + "a/deep/");
  EXPECT_EQ(plan.files[1].listing, plan.files[2].listing);
  EXPECT_EQ(directoryOf(1), r + "a/");
  EXPECT_EQ(directoryOf(3), r);

  // A large directory is told in parts of 4096 files.
  MemoryFileSystem large;
  for (int k = 0; k < 9000; ++k) large.addFile(r + "big/f" + std::to_string(k) + ".inc", "");
  WalkPlan bigPlan;
  told.clear();
  planWalk(large, r + "big/*.inc", false, bigPlan, [&] { told.push_back(bigPlan.files.size()); });
  EXPECT_EQ(told, (std::vector<std::size_t>{4096, 8192, 9000}));
}

// A directory counts once however many patterns reach it, and only when a
// file in it yielded something.
TEST(FileWalker, DirectoryReachedTwiceCountsOnce) {
  MemoryFileSystem fs;
  const std::string r = root();
  fs.addFile(r + "lib/a.inc", "");
  fs.addFile(r + "lib/b.pov", "");
  fs.addFile(r + "other/c.inc", "");
  CountedDirectories counted;
  auto hitInLib = [](const std::string& path) { return path.find("lib") != std::string::npos; };
  EXPECT_EQ(walkFiles(fs, r + "lib/*.inc", false, hitInLib, counted), 1u);
  EXPECT_EQ(walkFiles(fs, r + "lib/*.pov", false, hitInLib, counted), 0u);
  EXPECT_EQ(walkFiles(fs, r + "other/*.inc", false, hitInLib, counted), 0u);
  EXPECT_EQ(counted.size(), 1u);
  // Spelt in other letter case it is the same directory where names ignore
  // case, and where they do not the pattern finds nothing.
  auto hitAnywhere = [](std::string&) { return true; };
  EXPECT_EQ(walkFiles(fs, r + "LIB/*.inc", false, hitAnywhere, counted), 0u);
  EXPECT_EQ(counted.size(), 1u);
}

#if !defined(_WIN32)
// On the disk a link to a directory is not followed, so a walk cannot loop.
TEST(FileWalker, LinkedDirectoriesAreNotEntered) {
  namespace stdfs = std::filesystem;
  const stdfs::path dir = stdfs::temp_directory_path() / "swatcher-walker-links";
  stdfs::remove_all(dir);
  stdfs::create_directories(dir / "m" / "real");
  std::ofstream(dir / "m" / "real" / "r.inc") << "x";
  stdfs::create_directory_symlink(dir / "m", dir / "m" / "real" / "loop");
  const std::vector<std::string> seen =
      visits(diskFileSystem(), (dir / "m" / "*.inc").string(), true);
  stdfs::remove_all(dir);
  EXPECT_EQ(seen, (std::vector<std::string>{"real/r.inc"}));
}
#endif
