// Visits every file matching a wildcard pattern, with "/R" in all
// subdirectories first (deepest first), and counts the directories in which
// the visitor found something.
#ifndef SWATCHER_COLLECT_FILE_WALKER_H_
#define SWATCHER_COLLECT_FILE_WALKER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/file_system.h"
#include "base/growing_list.h"

// Called once per matching file with its path (relative when the pattern is),
// which it may change. Returns true when the file yielded something.
using FileVisitor = std::function<bool(std::string& path)>;

// The directories already counted in directoriesWithHits, by absolute path,
// so that a directory reached by several patterns counts once.
using CountedDirectories = std::unordered_set<std::string>;

// The files that patterns reach, in visiting order. Each file names the
// directory listing it came from, so that hits can be counted per directory.
// Neither files nor listings move once added, so that other threads can use
// those of a plan still being made.
struct WalkPlan {
  struct Listing {
    std::string directory;  // the directory part of the pattern, "" for the current one
    bool counted = false;   // a hit in it has been counted
  };
  struct File {
    std::string path;
    Listing* listing = nullptr;  // in listings
  };
  GrowingList<File> files;
  std::deque<Listing> listings;
};

// Called by planWalk each time it has added files: after each directory's
// files, and in between in a large directory.
using ListingAdded = std::function<void()>;

// Appends the files |pattern| reaches to |plan|, in the order walkFiles
// visits them, calling |added| (when given) as files come.
void planWalk(FileSystem& fs, std::string_view pattern, bool recurse, WalkPlan& plan,
              const ListingAdded& added = {});

// Marks the directory of file |k| of |plan| as one with a hit. Returns true
// when no earlier hit counted that directory, in this plan or in |counted|.
bool countHit(const WalkPlan& plan, std::size_t k, CountedDirectories& counted);

// Visits the files |pattern| reaches in order. Returns the number of
// directories, not yet in |counted|, in which the visitor found something.
std::uint32_t walkFiles(FileSystem& fs, std::string_view pattern, bool recurse,
                        const FileVisitor& visitor, CountedDirectories& counted);

#endif  // SWATCHER_COLLECT_FILE_WALKER_H_
