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
  plan.listings.push_back(parts.drive + parts.directory);
  for (const platform::DirEntry& entry : entries) {
    if (entry.isDirectory) continue;
    plan.files.push_back({platform::mergePath(parts.drive, parts.directory, entry.name, ""), listing});
  }
}

void countHit(const WalkPlan& plan, std::size_t k, std::vector<bool>& listingCounted,
              RunSettings& settings, CountedDirectories& counted) {
  const std::size_t listing = plan.files[k].listing;
  if (listingCounted.size() < plan.listings.size()) listingCounted.resize(plan.listings.size());
  if (listingCounted[listing]) return;
  listingCounted[listing] = true;
  std::string directory = plan.listings[listing];
  if (directory.empty()) directory = ".";
  platform::makeAbsolute(directory);
  if (counted.insert(directory).second) ++settings.directoriesWithHits;
}

void walkFiles(std::string_view pattern, TIncludesListList& catalogue, const FileVisitor& visitor,
               RunSettings& settings, CountedDirectories& counted) {
  WalkPlan plan;
  planWalk(pattern, settings.recurse, plan);
  std::vector<bool> listingCounted;
  for (std::size_t k = 0; k < plan.files.size(); ++k) {
    bool found = false;
    visitor(plan.files[k].path, catalogue, settings, found);
    if (found) countHit(plan, k, listingCounted, settings, counted);
  }
}
