#include "driver/program.h"

#include <iostream>

#include "base/text_helpers.h"
#include "base/work_ahead.h"
#include "catalogue/catalogue.h"
#include "collect/declaration_scanner.h"
#include "collect/file_walker.h"
#include "collect/list_files.h"
#include "driver/command_line.h"
#include "driver/messages.h"
#include "driver/summary.h"
#include "driver/usage.h"
#include "platform/disk_file_system.h"
#include "platform/platform.h"
#include "scene/output_pairs.h"
#include "scene/scene_pair.h"

namespace {

// How many bytes of files the scanning threads may have read beyond the one
// being listed, whatever their number: their results wait in memory.
constexpr std::uint64_t kReadAheadBytes = 64 << 20;

// The first path of the command line that the system could not take.
const std::string* tooLongPath(const RunSettings& settings) {
  for (const std::string* path :
       {&settings.inputPattern, &settings.outputPath, &settings.templatePath, &settings.listPath}) {
    if (!platform::pathFits(*path)) return path;
  }
  for (const std::string& pattern : settings.morePatterns)
    if (!platform::pathFits(pattern)) return &pattern;
  return nullptr;
}

// Scans every file the input patterns reach, in walking order, into group ""
// of |catalogue|. The files are read and scanned ahead on worker threads;
// the catalogue and the reporter take the results here, in order. Returns the
// number of directories with hits.
std::uint32_t scanSources(FileSystem& fs, const RunSettings& settings, TIncludesListList& catalogue,
                          CountedDirectories& counted, Reporter& reporter) {
  WalkPlan plan;
  planWalk(fs, settings.inputPattern, settings.recurse, plan);
  for (const std::string& pattern : settings.morePatterns)
    planWalk(fs, pattern, settings.recurse, plan);

  const DeclarationKind kind = settings.kind;
  WorkAhead<FileScan> scans(
      plan.files.size(),
      [&fs, &plan, kind](std::size_t k, WorkAhead<FileScan>::Room& room) {
        return scanFile(fs, plan.files[k].path, kind,
                        [&room](std::size_t bytes) { room.reserve(bytes); });
      },
      kReadAheadBytes);
  std::uint32_t directories = 0;
  for (std::size_t k = 0; k < plan.files.size(); ++k) {
    FileScan scan = scans.take(k);
    std::string path = plan.files[k].path;
    if (recordScan(path, scan, catalogue, reporter) && countHit(plan, k, counted)) ++directories;
  }
  return directories;
}

}  // namespace

int runProgram(const std::vector<std::string>& words, Console& console, FileSystem& fs) {
  RunSettings settings;
  bool nameAllowed = true;
  parseSettings(settings, words, nameAllowed, fs);

  if (settings.showVersion) {
    console.line(kVersionLine);
    return 0;
  }
  if (const std::string* path = tooLongPath(settings)) {
    printPathTooLong(*path, console);
    return 0;
  }
  if (!nameAllowed) {
    printNameRefusal(settings.outputPath, console);
    return 0;
  }
  if (!settings.outputPath.empty() && !settings.templatePath.empty() &&
      (namesSameFile(fs, settings.outputPath, settings.templatePath) ||
       (settings.cataloguePage &&
        namesSameFile(fs, pagePathFor(settings.outputPath), settings.templatePath)))) {
    printTemplateRefusal(console);
    return 0;
  }
  if (settings.showHelp || (settings.inputPattern.empty() && settings.listPath.empty())) {
    printUsage(console);
    return 0;
  }

  TIncludesListList catalogue(platform::namesIgnoreCase());
  CountedDirectories counted;
  ConsoleReporter reporter(console, settings.pausePerScreen);
  if (!settings.configFailure.empty())
    reporter.readFailed(settings.configPath, settings.configFailure);
  RunCounts counts;
  if (!settings.inputPattern.empty()) {
    counts.directoriesWithHits = scanSources(fs, settings, catalogue, counted, reporter);
    console.endLine();
    counts.filesFound = static_cast<std::uint32_t>(catalogue.sourceCount(0));
    if (!settings.outputPath.empty()) {
      const WriteCounts scenes = writeScenes(fs, settings, catalogue, reporter);
      counts.sceneFilesWritten = scenes.files;
      counts.namesRendered = scenes.names;
      console.endLine();
    }
    if (!settings.listPath.empty()) {
      const WriteCounts lists = writeListFiles(fs, settings, catalogue, reporter);
      counts.listFilesWritten = lists.files;
      counts.namesListed = lists.names;
      console.endLine();
    }
  } else {
    FileVisitor read = [&fs, &catalogue, &reporter](std::string& path) {
      return readListFile(fs, path, catalogue, reporter);
    };
    counts.directoriesWithHits = walkFiles(fs, settings.listPath, settings.recurse, read, counted);
    counts.filesFound = static_cast<std::uint32_t>(catalogue.groupCount());
    if (!settings.outputPath.empty()) {
      const WriteCounts scenes = writeScenes(fs, settings, catalogue, reporter);
      counts.sceneFilesWritten = scenes.files;
      counts.namesRendered = scenes.names;
    }
  }
  counts.namesFound = static_cast<std::uint32_t>(catalogue.totalNameCount());
  printSummary(settings, counts, console);
  return 1;
}

int runProgram(int argc, char** argv) {
  platform::guardStandardStreams();
  std::ios::sync_with_stdio(false);
  platform::prepareProcess();
  std::vector<std::string> words = platform::commandLine(argc, argv);
  Console& console = Console::standard();
  int status = runProgram(words, console, diskFileSystem());
  console.flush();
  return status;
}
