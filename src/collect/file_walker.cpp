#include "collect/file_walker.h"

#include <vector>

#include "platform/platform.h"

void walkFiles(std::string_view pattern, TIncludesListList& catalogue, const FileVisitor& visitor,
               RunSettings& settings, CountedDirectories& counted) {
  platform::PathParts parts = platform::splitPath(pattern);
  std::vector<platform::DirEntry> entries;

  if (settings.recurse) {
    std::string everything = platform::mergePath(parts.drive, parts.directory, "*", ".*");
    platform::findFiles(everything, platform::SearchFilter::FilesAndDirectories, entries);
    for (const platform::DirEntry& entry : entries) {
      if (!entry.isDirectory || entry.isHidden || entry.name == "." || entry.name == "..") continue;
      std::string subdirectory =
          platform::mergePath(parts.drive, parts.directory, entry.name, "") + platform::separator();
      walkFiles(platform::mergePath("", subdirectory, parts.name, parts.extension), catalogue,
                visitor, settings, counted);
    }
  }

  platform::findFiles(pattern, platform::SearchFilter::OrdinaryFiles, entries);
  bool counting = false;
  for (const platform::DirEntry& entry : entries) {
    if (entry.isDirectory) continue;
    std::string path = platform::mergePath(parts.drive, parts.directory, entry.name, "");
    bool found = false;
    visitor(path, catalogue, settings, found);
    if (found && !counting) {
      counting = true;
      std::string directory = parts.drive + parts.directory;
      if (directory.empty()) directory = ".";
      platform::makeAbsolute(directory);
      if (counted.insert(directory).second) ++settings.directoriesWithHits;
    }
  }
}
