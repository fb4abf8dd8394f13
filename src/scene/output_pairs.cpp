#include "scene/output_pairs.h"

#include <string>

#include "base/text_helpers.h"
#include "catalogue/selection.h"
#include "platform/platform.h"
#include "scene/pov_text.h"
#include "scene/scene_file.h"
#include "scene/scene_pair.h"

namespace {

bool includable(std::string_view key) { return isIncludeQuotable(key); }

// Writes |pair| for |all| and counts it when it was put in place. A scene
// that its INI file cannot name is not written; sources whose path no
// #include line can hold are left out of it, and a pair of a "*" output
// (|ownSource|) that is left without sources is not written.
void writePair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
               const std::string& settingsPath, const RunSettings& settings, const Selection& all,
               bool ownSource, Reporter& reporter, WriteCounts& counts) {
  if (!isIniNameable(fileNameOf(scenePath)) || hasControlCharacter(fileNameOf(settingsPath))) {
    reporter.sceneNotNameable(scenePath);
    return;
  }
  std::vector<std::string_view> dropped;
  const Selection selection = keepSources(all, includable, dropped);
  for (std::string_view key : dropped) reporter.sourceLeftOut(FileKind::Scene, key, scenePath);
  if (ownSource && selection.sources.empty()) return;
  if (!openOutputPair(fs, pair, scenePath, settingsPath, reporter,
                      settings.cataloguePage ? pagePathFor(scenePath) : std::string()))
    return;
  if (writeSceneFile(fs, settings, selection, pair, reporter)) {
    ++counts.files;
    counts.names += selection.nameCount;
  }
  closeOutputPair(pair);
}

// Writes the pair named after |name| in the output's directory, unless its
// render settings file would be the configuration file or its scene file the
// template.
void writeNamedPair(FileSystem& fs, TPOVFile& pair, const std::string& name,
                    const Selection& selection, const RunSettings& settings, Reporter& reporter,
                    WriteCounts& counts) {
  platform::PathParts output = platform::splitPath(settings.outputPath);
  std::string scenePath = platform::mergePath(output.drive, output.directory, name, ".pov");
  std::string settingsPath = platform::mergePath(output.drive, output.directory, name, ".ini");
  if (namesSameFile(fs, settingsPath, settings.configPath)) {
    reporter.pairRefused(PairRefusal::ConfigurationFile, settings.outputPath);
    return;
  }
  if (!settings.templatePath.empty() &&
      (namesSameFile(fs, scenePath, settings.templatePath) ||
       namesSameFile(fs, settingsPath, settings.templatePath) ||
       (settings.cataloguePage &&
        namesSameFile(fs, pagePathFor(scenePath), settings.templatePath)))) {
    reporter.pairRefused(PairRefusal::Template, settings.outputPath);
    return;
  }
  writePair(fs, pair, scenePath, settingsPath, settings, selection, true, reporter, counts);
}

}  // namespace

WriteCounts writeScenes(FileSystem& fs, const RunSettings& settings,
                        const TIncludesListList& catalogue, Reporter& reporter) {
  WriteCounts counts;
  TPOVFile pair;
  if (isStarName(settings.outputPath)) {
    if (!settings.inputPattern.empty()) {
      for (std::size_t i = 0; i < catalogue.sourceCount(0); ++i)
        writeNamedPair(fs, pair, platform::splitPath(catalogue.sourceKey(0, i)).name,
                       selectSources(catalogue, SelectionScope::OneSource, i), settings, reporter,
                       counts);
    } else {
      for (std::size_t g = 0; g < catalogue.groupCount(); ++g)
        writeNamedPair(fs, pair, platform::splitPath(catalogue.groupKey(g)).name,
                       selectSources(catalogue, SelectionScope::OneGroup, g), settings, reporter,
                       counts);
    }
    return counts;
  }
  platform::PathParts output = platform::splitPath(settings.outputPath);
  std::string scenePath = platform::mergePath(output.drive, output.directory, output.name, ".pov");
  std::string settingsPath =
      platform::mergePath(output.drive, output.directory, output.name, ".ini");
  writePair(fs, pair, scenePath, settingsPath, settings,
            selectSources(catalogue,
                          settings.inputPattern.empty() ? SelectionScope::AllGroups
                                                        : SelectionScope::AllSources,
                          0),
            false, reporter, counts);
  return counts;
}
