#include "collect/file_walker.h"

#include "platform/platform.h"

void planWalk(std::string_view pattern, bool recurse, WalkPlan& plan) {
  platform::PathParts parts = platform::splitPath(pattern);
  std::vector<platform::DirEntry> entries;

  if (recurse) {
    std::string everything = platform::mergePath(parts.drive, parts.directory, "*", ".*");
    platform::findFiles(everything, platform::SearchFilter::FilesAndDirectories, entries);
    for (const platform::DirEntry& entry : entries) {
      if (!entry.isDirectory || entry.isHidden || entry.name == "." || entry.name == "..") continue;
      std::string subdirectory =
          platform::mergePath(parts.drive, parts.directory, entry.name, "") + platform::separator();
      planWalk(platform::mergePath("", subdirectory, parts.name, parts.extension), recurse, plan);
    }
  }

  platform::findFiles(pattern, platform::SearchFilter::OrdinaryFiles, entries);
  const std::size_t listing = plan.listings.size();
  plan.listings.push_back({parts.drive + parts.directory});
  for (const platform::DirEntry& entry : entries) {
    if (entry.isDirectory) continue;
    plan.files.push_back(
        {platform::mergePath(parts.drive, parts.directory, entry.name, ""), listing});
  }
}

void countHit(WalkPlan& plan, std::size_t k, RunSettings& settings, CountedDirectories& counted) {
  WalkPlan::Listing& listing = plan.listings[plan.files[k].listing];
  if (listing.counted) return;
  listing.counted = true;
  std::string directory = listing.directory.empty() ? "." : listing.directory;
  platform::makeAbsolute(directory);
  // One directory under two spellings ("lib\", "LIB\") counts once where
  // names ignore case.
  if (counted.insert(platform::storedPathCase(directory)).second) ++settings.directoriesWithHits;
}

void walkFiles(std::string_view pattern, TIncludesListList& catalogue, const FileVisitor& visitor,
               RunSettings& settings, CountedDirectories& counted) {
  WalkPlan plan;
  planWalk(pattern, settings.recurse, plan);
  for (std::size_t k = 0; k < plan.files.size(); ++k) {
    bool found = false;
    visitor(plan.files[k].path, catalogue, settings, found);
    if (found) countHit(plan, k, settings, counted);
  }
}
