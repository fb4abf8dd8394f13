#include "scene/scene_pair.h"

#include "platform/platform.h"

bool openOutputPair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
                    const std::string& settingsPath, Reporter& reporter,
                    const std::string& pagePath) {
  closeOutputPair(pair);
  // Hidden files count too: nothing is replaced without asking. A directory
  // in the way is not asked about; creating the file then fails.
  if (fs.isOrdinaryFile(scenePath) && !reporter.mayReplace(FileKind::Scene, scenePath))
    return false;
  if (!pair.sceneFile.open(fs, scenePath)) {
    reporter.fileFailed(FileKind::Scene, FileFailure::Create, scenePath, pair.sceneFile.failure());
    return false;
  }
  if (fs.isOrdinaryFile(settingsPath) &&
      !reporter.mayReplace(FileKind::RenderSettings, settingsPath)) {
    pair.sceneFile.discard();
    return false;
  }
  if (!pair.settingsFile.open(fs, settingsPath)) {
    reporter.fileFailed(FileKind::RenderSettings, FileFailure::Create, settingsPath,
                        pair.settingsFile.failure());
    pair.sceneFile.discard();
    return false;
  }
  if (!pagePath.empty()) {
    if (fs.isOrdinaryFile(pagePath) && !reporter.mayReplace(FileKind::Page, pagePath)) {
      closeOutputPair(pair);
      return false;
    }
    if (!pair.pageFile.open(fs, pagePath)) {
      reporter.fileFailed(FileKind::Page, FileFailure::Create, pagePath, pair.pageFile.failure());
      closeOutputPair(pair);
      return false;
    }
  }
  pair.scenePath = scenePath;
  pair.settingsPath = settingsPath;
  pair.pagePath = pagePath;
  return true;
}

std::string pagePathFor(const std::string& scenePath) {
  platform::PathParts parts = platform::splitPath(scenePath);
  return platform::mergePath(parts.drive, parts.directory, parts.name, ".html");
}

bool commitOutputPair(TPOVFile& pair, Reporter& reporter) {
  // Every file is finished before any is installed; the report names the
  // first file that could not be written or put in place, with the reason.
  const struct {
    OutputFile& file;
    FileKind kind;
    const std::string& path;
  } files[] = {{pair.sceneFile, FileKind::Scene, pair.scenePath},
               {pair.settingsFile, FileKind::RenderSettings, pair.settingsPath},
               {pair.pageFile, FileKind::Page, pair.pagePath}};
  const std::size_t count = pair.pagePath.empty() ? 2 : 3;
  for (const bool installing : {false, true}) {
    for (std::size_t k = 0; k < count; ++k) {
      if (installing ? files[k].file.install() : files[k].file.finish()) continue;
      reporter.fileFailed(files[k].kind, FileFailure::Write, files[k].path,
                          files[k].file.failure());
      closeOutputPair(pair);
      return false;
    }
  }
  return true;
}

void closeOutputPair(TPOVFile& pair) {
  pair.sceneFile.discard();
  pair.settingsFile.discard();
  pair.pageFile.discard();
}
