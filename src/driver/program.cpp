#include "driver/program.h"

#include <exception>
#include <iostream>
#include <system_error>
#include <thread>

#include "base/text_helpers.h"
#include "base/work_ahead.h"
#include "catalogue/catalogue.h"
#include "collect/declaration_scanner.h"
#include "collect/file_walker.h"
#include "collect/list_files.h"
#include "driver/command_line.h"
#include "driver/messages.h"
#include "driver/option_check.h"
#include "driver/summary.h"
#include "driver/usage.h"
#include "platform/disk_file_system.h"
#include "platform/platform.h"
#include "scene/output_pairs.h"
#include "scene/scene_pair.h"
#include "scene/template_merge.h"

namespace {

// How many bytes the results of files scanned ahead of the one being listed
// may hold, whatever the number of scanning threads: they wait in memory.
constexpr std::uint64_t kScanAheadBytes = 64 << 20;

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
// of |catalogue|. The walk goes on on a thread of its own while worker
// threads read and scan the files it has found; the catalogue and the
// reporter take the results here, in order. Returns the number of
// directories with hits.
std::uint32_t scanSources(FileSystem& fs, const RunSettings& settings, TIncludesListList& catalogue,
                          CountedDirectories& counted, Reporter& reporter) {
  // A scanned file, with the stored form of its path made on the worker
  // when it holds declarations, which leaves the listing thread less to do
  // per file. The others keep their path in the plan.
  struct ScannedFile {
    FileScan scan;
    std::string storedPath;
  };
  WalkPlan plan;
  const DeclarationKind kind = settings.kind;
  WorkAhead<ScannedFile> scans(
      [&fs, &plan, kind](std::size_t k, WorkAhead<ScannedFile>::Room& room) {
        ScannedFile file{scanFile(fs, plan.files[k].path, kind), std::string()};
        if (!file.scan.listing.empty()) {
          file.storedPath = plan.files[k].path;
          makeStoredSourcePath(file.storedPath);
        }
        // What the result holds: the listing, about as much again for the
        // names, and the path.
        room.reserve(sizeof file + 2 * file.scan.listing.size() + file.storedPath.size());
        return file;
      },
      kScanAheadBytes);

  std::exception_ptr walkFailure;
  auto walk = [&] {
    try {
      const ListingAdded added = [&] { scans.addJobs(plan.files.size()); };
      planWalk(fs, settings.inputPattern, settings.recurse, plan, added);
      for (const std::string& pattern : settings.morePatterns)
        planWalk(fs, pattern, settings.recurse, plan, added);
    } catch (...) {
      walkFailure = std::current_exception();
    }
    scans.close();
  };
  // Joined before the scans end, whatever happens here.
  struct Walker {
    std::thread thread;
    ~Walker() {
      if (thread.joinable()) thread.join();
    }
  } walker;
  if (platform::processorCount() > 1) {
    try {
      walker.thread = std::thread(walk);
    } catch (const std::system_error&) {
      walk();
    }
  } else {
    walk();
  }

  std::uint32_t directories = 0;
  for (std::size_t k = 0; scans.hasJob(k); ++k) {
    ScannedFile file = scans.take(k);
    std::string& path = file.scan.listing.empty() ? plan.files[k].path : file.storedPath;
    if (recordScan(path, file.scan, catalogue, reporter, true) && countHit(plan, k, counted))
      ++directories;
  }
  if (walker.thread.joinable()) walker.thread.join();
  if (walkFailure) std::rethrow_exception(walkFailure);
  return directories;
}

// How a run ended, which the exit status tells.
enum class RunEnd {
  Completed,    // nothing failed (finding nothing is no failure)
  FileFailed,   // a file could not be read, created or written
  Refused,      // a refused command line, or nothing to do
  Information,  // the usage screen asked for, or the version line
};

int exitStatus(RunEnd end) {
  if (!platform::posixConventions()) {
    // The program's own convention: 1 after every completed run.
    return end == RunEnd::Completed || end == RunEnd::FileFailed ? 1 : 0;
  }
  switch (end) {
    case RunEnd::Completed: return 0;
    case RunEnd::FileFailed: return 1;
    case RunEnd::Refused: return 2;
    case RunEnd::Information: return 0;
  }
  return 1;
}

// Tells about a source or list pattern that can match nothing because its
// directory is not there, or that names a directory itself.
void checkPattern(FileSystem& fs, const std::string& pattern, Console& console) {
  const platform::PathParts parts = platform::splitPath(pattern);
  const std::string directory = parts.drive + parts.directory;
  if (!directory.empty() && !fs.entryExists(directory)) {
    console.diagnostic("no such directory \"" + directory + "\" for \"" + pattern + "\"");
    return;
  }
  std::vector<platform::DirEntry> entries;
  if (pattern.find_first_of("*?") == std::string::npos &&
      fs.findFiles(pattern, platform::SearchFilter::FilesAndDirectories, entries) &&
      entries.size() == 1 && entries[0].isDirectory) {
    std::string inside = pattern;
    if (inside.back() != platform::separator()) inside += platform::separator();
    console.diagnostic("\"" + pattern + "\" is a directory; did you mean \"" + inside + "*.inc\"?");
  }
}

// Tells about a template whose selection code would not go where its user
// probably meant it: one without a marker line, or with a quoted one.
void checkTemplate(FileSystem& fs, const std::string& path, Console& console) {
  if (!fs.isOrdinaryFile(path)) return;
  const std::unique_ptr<std::istream> in = fs.openForReading(path);
  if (!in) return;
  TemplateLines lines(*in);
  const TemplateMarker marker = findTemplateMarker(lines);
  if (!lines.failure().empty()) return;  // the scene writer tells the read error
  const std::string shown = "\"" + path + "\"";
  if (marker.quotedLine != 0) {
    console.diagnostic("template " + shown + ", line " + std::to_string(marker.quotedLine) +
                       ": #include \"swatcher\" is no marker; write #include swatcher"
                       " without quotes");
  }
  if (!marker.found) {
    console.diagnostic("template " + shown +
                       " has no line #include swatcher; the selection code goes at its end");
  }
}

// runProgram with the catalogue the run fills, empty at the start.
int runWith(const std::vector<std::string>& words, Console& console, FileSystem& fs,
            TIncludesListList& catalogue) {
  platform::forgetReadingDirectories();
  RunSettings settings;
  bool nameAllowed = true;
  parseSettings(settings, words, nameAllowed, fs);
  if (platform::posixConventions()) {
    for (const std::string& message : checkWords(words, fs)) console.diagnostic(message);
  }

  if (settings.showVersion) {
    console.line(kVersionLine);
    return exitStatus(RunEnd::Information);
  }
  if (const std::string* path = tooLongPath(settings)) {
    printPathTooLong(*path, console);
    return exitStatus(RunEnd::Refused);
  }
  if (!nameAllowed) {
    printNameRefusal(settings.outputPath, console);
    return exitStatus(RunEnd::Refused);
  }
  for (const std::string* path : {&settings.outputPath, &settings.listPath}) {
    if (!path->empty() && platform::splitPath(*path).name.empty()) {
      printNoNameRefusal(*path, console);
      return exitStatus(RunEnd::Refused);
    }
  }
  if (!settings.outputPath.empty() && !settings.templatePath.empty() &&
      (namesSameFile(fs, settings.outputPath, settings.templatePath) ||
       namesSameFile(fs, replaceExtension(settings.outputPath, ".ini"), settings.templatePath) ||
       (settings.cataloguePage &&
        namesSameFile(fs, pagePathFor(settings.outputPath), settings.templatePath)))) {
    printTemplateRefusal(console);
    return exitStatus(RunEnd::Refused);
  }
  if (settings.showHelp) {
    printUsage(console);
    return exitStatus(RunEnd::Information);
  }
  if (settings.inputPattern.empty() && settings.listPath.empty()) {
    if (words.size() > 1) console.diagnostic("nothing to do: no source files or list files given");
    printUsage(console);
    return exitStatus(RunEnd::Refused);
  }

  CountedDirectories counted;
  ConsoleReporter reporter(console, settings.pausePerScreen);
  reporter.setPresetAnswer(settings.presetAnswer);
  if (!settings.configFailure.empty())
    reporter.readFailed(settings.configPath, settings.configFailure);
  RunCounts counts;
  if (settings.layout == LayoutMode::Template && !settings.outputPath.empty())
    checkTemplate(fs, settings.templatePath, console);
  if (!settings.inputPattern.empty()) {
    checkPattern(fs, settings.inputPattern, console);
    for (const std::string& pattern : settings.morePatterns) checkPattern(fs, pattern, console);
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
    checkPattern(fs, settings.listPath, console);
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
  return exitStatus(reporter.anyFileFailed() ? RunEnd::FileFailed : RunEnd::Completed);
}

}  // namespace

int runProgram(const std::vector<std::string>& words, Console& console, FileSystem& fs) {
  TIncludesListList catalogue(platform::namesIgnoreCase());
  return runWith(words, console, fs, catalogue);
}

int runProgram(int argc, char** argv) {
  platform::guardStandardStreams();
  std::ios::sync_with_stdio(false);
  platform::prepareProcess();
  std::vector<std::string> words = platform::commandLine(argc, argv);
  Console& console = Console::standard();
  // The process ends with the run: the catalogue stays until then rather
  // than be given back source by source at the end of every run. Kept
  // here, it is no leak.
  static TIncludesListList* const catalogue = new TIncludesListList(platform::namesIgnoreCase());
  int status = runWith(words, console, diskFileSystem(), *catalogue);
  console.flush();
  return status;
}
