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
  // The report names the first file that could not be written or put in
  // place.
  const bool withPage = !pair.pagePath.empty();
  FileKind failed;
  if (!pair.sceneFile.finish())
    failed = FileKind::Scene;
  else if (!pair.settingsFile.finish())
    failed = FileKind::RenderSettings;
  else if (withPage && !pair.pageFile.finish())
    failed = FileKind::Page;
  else if (!pair.sceneFile.install())
    failed = FileKind::Scene;
  else if (!pair.settingsFile.install())
    failed = FileKind::RenderSettings;
  else if (withPage && !pair.pageFile.install())
    failed = FileKind::Page;
  else
    return true;
  if (failed == FileKind::Scene)
    reporter.fileFailed(FileKind::Scene, FileFailure::Write, pair.scenePath,
                        pair.sceneFile.failure());
  else if (failed == FileKind::RenderSettings)
    reporter.fileFailed(FileKind::RenderSettings, FileFailure::Write, pair.settingsPath,
                        pair.settingsFile.failure());
  else
    reporter.fileFailed(FileKind::Page, FileFailure::Write, pair.pagePath, pair.pageFile.failure());
  closeOutputPair(pair);
  return false;
}

void closeOutputPair(TPOVFile& pair) {
  pair.sceneFile.discard();
  pair.settingsFile.discard();
  pair.pageFile.discard();
}
