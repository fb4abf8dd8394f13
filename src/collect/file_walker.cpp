/*
 * Turns a wildcard pattern into an ordered plan of files, then runs a visitor over it. planWalk
 * handles subdirectories before adding its own listing, so deeper files come first. Each file
 * points to its listing, whose flag works with the caller's set of absolute paths to let countHit
 * count a directory once.
 */
#include "collect/file_walker.h"

#include "platform/platform.h"

void planWalk(FileSystem& fs, std::string_view pattern, bool recurse, WalkPlan& plan,
              const ListingAdded& added) {
  platform::PathParts parts = platform::splitPath(pattern);
  // One listing gives both the subdirectories and the files.
  std::vector<platform::DirEntry> entries;
  fs.findFiles(pattern,
               recurse ? platform::SearchFilter::FilesAndAllDirectories
                       : platform::SearchFilter::OrdinaryFiles,
               entries);

  if (recurse) {
    for (const platform::DirEntry& entry : entries) {
      // Entering "." or ".." would list the same directories again without end.
      if (!entry.isDirectory || entry.isHidden || entry.name == "." || entry.name == "..") continue;
      std::string subdirectory =
          platform::mergePath(parts.drive, parts.directory, entry.name, "") + platform::separator();
      planWalk(fs, platform::mergePath("", subdirectory, parts.name, parts.extension), recurse,
               plan, added);
    }
  }

  WalkPlan::Listing* listing = &plan.listings.emplace_back();
  listing->directory = parts.drive + parts.directory;
  // A large directory's files are told in parts, so that they can be
  // scanned while the rest of its paths are made.
  constexpr std::size_t kToldAtOnce = 4096;
  std::size_t untold = 0;
  for (const platform::DirEntry& entry : entries) {
    if (entry.isDirectory) continue;
    plan.files.push_back(
        {platform::mergePath(parts.drive, parts.directory, entry.name, ""), listing});
    if (++untold == kToldAtOnce && added) {
      added();
      untold = 0;
    }
  }
  // Of 9000 files, 808 are left here after two calls at 4096; an exact multiple leaves none.
  if (untold != 0 && added) added();
}

bool countHit(const WalkPlan& plan, std::size_t k, CountedDirectories& counted) {
  WalkPlan::Listing& listing = *plan.files[k].listing;
  if (listing.counted) return false;
  // Later hits from this listing then return early, without making the path absolute again.
  listing.counted = true;
  std::string directory = listing.directory.empty() ? "." : listing.directory;
  platform::makeAbsolute(directory);
  // One directory under two spellings ("lib\", "LIB\") counts once where
  // names ignore case.
  return counted.insert(platform::storedPathCase(directory)).second;
}

std::uint32_t walkFiles(FileSystem& fs, std::string_view pattern, bool recurse,
                        const FileVisitor& visitor, CountedDirectories& counted) {
  WalkPlan plan;
  planWalk(fs, pattern, recurse, plan);
  std::uint32_t directories = 0;
  // The visitor must run first, as countHit marks the directory even when nothing was found.
  for (std::size_t k = 0; k < plan.files.size(); ++k)
    if (visitor(plan.files[k].path) && countHit(plan, k, counted)) ++directories;
  return directories;
}
