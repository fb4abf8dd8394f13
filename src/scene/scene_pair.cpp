#include "scene/scene_pair.h"

#include <array>

#include "platform/platform.h"

bool openOutputPair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
                    const std::string& settingsPath, Reporter& reporter,
                    const std::string& pagePath) {
  closeOutputPair(pair);
  if (!openAsking(fs, pair.sceneFile, FileKind::Scene, scenePath, reporter) ||
      !openAsking(fs, pair.settingsFile, FileKind::RenderSettings, settingsPath, reporter) ||
      (!pagePath.empty() && !openAsking(fs, pair.pageFile, FileKind::Page, pagePath, reporter))) {
    closeOutputPair(pair);
    return false;
  }
  pair.scenePath = scenePath;
  pair.settingsPath = settingsPath;
  pair.pagePath = pagePath;
  return true;
}

bool outputPairAbsent(FileSystem& fs, const std::string& scenePath, const std::string& settingsPath,
                      const std::string& pagePath) {
  for (const std::string* path : {&scenePath, &settingsPath, &pagePath}) {
    if (path->empty()) continue;
    std::string real, why;
    bool absent = false;
    if (!fs.resolveTarget(*path, real, why, absent) || !absent) return false;
  }
  return true;
}

namespace {

// The files of a pair, each with its kind and path; the page's path is
// empty when the pair has no page.
struct PairFile {
  OutputFile* file;
  FileKind kind;
  const std::string& path;
};

std::array<PairFile, 3> pairFiles(TPOVFile& pair) {
  return {{{&pair.sceneFile, FileKind::Scene, pair.scenePath},
           {&pair.settingsFile, FileKind::RenderSettings, pair.settingsPath},
           {&pair.pageFile, FileKind::Page, pair.pagePath}}};
}

}  // namespace

bool createOutputPair(FileSystem& fs, TPOVFile& pair, Reporter& reporter) {
  const std::array<PairFile, 3> files = pairFiles(pair);
  for (const auto& file : files) {
    if (file.path.empty()) continue;
    if (!file.file->open(fs, file.path, true)) {
      reporter.fileFailed(file.kind, FileFailure::Create, file.path, file.file->failure());
      closeOutputPair(pair);
      return false;
    }
  }
  return true;
}

std::string pagePathFor(const std::string& scenePath) {
  platform::PathParts parts = platform::splitPath(scenePath);
  return platform::mergePath(parts.drive, parts.directory, parts.name, ".html");
}

bool commitOutputPair(TPOVFile& pair, Reporter& reporter) {
  // The files of a pair are put in place together or not at all; the report
  // names the first file that could not be written or put in place, with
  // the reason.
  const std::array<PairFile, 3> files = pairFiles(pair);
  const std::size_t count = pair.pagePath.empty() ? 2 : 3;
  std::vector<OutputFile*> together;
  for (std::size_t k = 0; k < count; ++k) together.push_back(files[k].file);
  std::size_t failed = 0;
  if (OutputFile::installTogether(together, failed)) return true;
  reporter.fileFailed(files[failed].kind, FileFailure::Write, files[failed].path,
                      files[failed].file->failure());
  closeOutputPair(pair);
  return false;
}

void closeOutputPair(TPOVFile& pair) {
  pair.sceneFile.discard();
  pair.settingsFile.discard();
  pair.pageFile.discard();
}
