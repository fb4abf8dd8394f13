// Visits every file matching a wildcard pattern, with "/R" in all
// subdirectories first (deepest first), and counts the directories in which
// the visitor found something.
#ifndef SWATCHER_COLLECT_FILE_WALKER_H_
#define SWATCHER_COLLECT_FILE_WALKER_H_

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "catalogue/catalogue.h"
#include "driver/run_settings.h"

// Called once per matching file with its path (relative when the pattern is),
// which it may change. Sets |found| when the file yielded something.
using FileVisitor =
    std::function<void(std::string& path, TIncludesListList& catalogue, RunSettings& settings,
                       bool& found)>;

// The directories already counted in directoriesWithHits, by absolute path,
// so that a directory reached by several patterns counts once.
using CountedDirectories = std::unordered_set<std::string>;

void walkFiles(std::string_view pattern, TIncludesListList& catalogue, const FileVisitor& visitor,
               RunSettings& settings, CountedDirectories& counted);

#endif  // SWATCHER_COLLECT_FILE_WALKER_H_
