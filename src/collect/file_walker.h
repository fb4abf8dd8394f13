// Visits every file matching a wildcard pattern, with "/R" in all
// subdirectories first (deepest first), and counts the directories in which
// the visitor found something.
#ifndef SWATCHER_COLLECT_FILE_WALKER_H_
#define SWATCHER_COLLECT_FILE_WALKER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/catalogue.h"
#include "driver/run_settings.h"

// Called once per matching file with its path (relative when the pattern is),
// which it may change. Sets |found| when the file yielded something.
using FileVisitor = std::function<void(std::string& path, TIncludesListList& catalogue,
                                       RunSettings& settings, bool& found)>;

// The directories already counted in directoriesWithHits, by absolute path,
// so that a directory reached by several patterns counts once.
using CountedDirectories = std::unordered_set<std::string>;

// The files that patterns reach, in visiting order. Each file names the
// directory listing it came from, so that hits can be counted per directory.
struct WalkPlan {
  struct File {
    std::string path;
    std::size_t listing;  // index into listings
  };
  struct Listing {
    std::string directory;  // the directory part of the pattern, "" for the current one
    bool counted = false;   // a hit in it has been counted
  };
  std::vector<File> files;
  std::vector<Listing> listings;
};

// Appends the files |pattern| reaches to |plan|, in the order walkFiles
// visits them.
void planWalk(std::string_view pattern, bool recurse, WalkPlan& plan);

// Counts the listing of file |k| of |plan| in directoriesWithHits unless a
// hit already counted it.
void countHit(WalkPlan& plan, std::size_t k, RunSettings& settings, CountedDirectories& counted);

void walkFiles(std::string_view pattern, TIncludesListList& catalogue, const FileVisitor& visitor,
               RunSettings& settings, CountedDirectories& counted);

#endif  // SWATCHER_COLLECT_FILE_WALKER_H_
