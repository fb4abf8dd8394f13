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

// Tells whether a file of a "*" pair would be one of the files the pairs
// must not replace (the configuration file, the template), as namesSameFile
// does. Every pair goes to the output's directory, so the links of that
// directory and of the protected files' directories are resolved once for
// the run, not for each pair; whether a pair's file and a protected one are
// one existing file is asked each time.
class ProtectedFile {
 public:
  ProtectedFile(FileSystem& fs, const std::string& path)
      : fs_(fs),
        path_(path),
        absolute_(path),
        resolved_(comparable(fs.resolvedDirectoryPath(path))) {
    if (!platform::makeAbsolute(absolute_)) absolute_.clear();
  }

  // True when |path|, whose directory's links resolved give |resolved|,
  // names this file.
  bool isNamedBy(const std::string& path, const std::string& resolved) const {
    if (path_.empty()) return false;
    if (path == path_) return true;
    std::string absolute = path;
    if (!absolute_.empty() && platform::makeAbsolute(absolute) && absolute == absolute_)
      return true;
    // The protected file first: it is most often missing, and its
    // directory smaller than the output's.
    if (fs_.sameExistingFile(path_, path)) return true;
    return comparable(resolved) == resolved_;
  }

  static std::string comparable(std::string path) {
    return platform::namesIgnoreCase() ? toLowerAscii(path) : path;
  }

 private:
  FileSystem& fs_;
  std::string path_;
  std::string absolute_;
  std::string resolved_;
};

// The files a run's "*" pairs go to, and the checks that none of them is
// the configuration file or the template.
class NamedPairs {
 public:
  NamedPairs(FileSystem& fs, const RunSettings& settings)
      : output_(platform::splitPath(settings.outputPath)),
        configuration_(fs, settings.configPath),
        template_(fs, settings.templatePath) {
    // The directory's resolved form, from that of a name in it.
    const std::string probe = platform::mergePath(output_.drive, output_.directory, "x", "");
    const std::string resolvedProbe = fs.resolvedDirectoryPath(probe);
    directoryKnown_ = resolvedProbe.ends_with('x');
    if (directoryKnown_) resolvedDirectory_ = resolvedProbe.substr(0, resolvedProbe.size() - 1);
  }

  // Writes the pair named after |name| in the output's directory, unless
  // its render settings file would be the configuration file or one of its
  // files the template.
  void write(FileSystem& fs, TPOVFile& pair, const std::string& name, const Selection& selection,
             const RunSettings& settings, Reporter& reporter, WriteCounts& counts) const {
    std::string scenePath = platform::mergePath(output_.drive, output_.directory, name, ".pov");
    std::string settingsPath = platform::mergePath(output_.drive, output_.directory, name, ".ini");
    if (configuration_.isNamedBy(settingsPath, resolved(fs, settingsPath))) {
      reporter.pairRefused(PairRefusal::ConfigurationFile, settings.outputPath);
      return;
    }
    const std::string pagePath = settings.cataloguePage ? pagePathFor(scenePath) : std::string();
    if (template_.isNamedBy(scenePath, resolved(fs, scenePath)) ||
        template_.isNamedBy(settingsPath, resolved(fs, settingsPath)) ||
        (!pagePath.empty() && template_.isNamedBy(pagePath, resolved(fs, pagePath)))) {
      reporter.pairRefused(PairRefusal::Template, settings.outputPath);
      return;
    }
    writePair(fs, pair, scenePath, settingsPath, settings, selection, true, reporter, counts);
  }

 private:
  // |path|, a file in the output's directory, with that directory's links
  // resolved.
  std::string resolved(FileSystem& fs, const std::string& path) const {
    return directoryKnown_ ? resolvedDirectory_ + fileNameOf(path) : fs.resolvedDirectoryPath(path);
  }

  platform::PathParts output_;
  bool directoryKnown_ = false;
  std::string resolvedDirectory_;
  ProtectedFile configuration_;
  ProtectedFile template_;
};

}  // namespace

WriteCounts writeScenes(FileSystem& fs, const RunSettings& settings,
                        const TIncludesListList& catalogue, Reporter& reporter) {
  WriteCounts counts;
  TPOVFile pair;
  if (isStarName(settings.outputPath)) {
    const NamedPairs pairs(fs, settings);
    if (!settings.inputPattern.empty()) {
      for (std::size_t i = 0; i < catalogue.sourceCount(0); ++i)
        pairs.write(fs, pair, platform::splitPath(catalogue.sourceKey(0, i)).name,
                    selectSources(catalogue, SelectionScope::OneSource, i), settings, reporter,
                    counts);
    } else {
      for (std::size_t g = 0; g < catalogue.groupCount(); ++g)
        pairs.write(fs, pair, platform::splitPath(catalogue.groupKey(g)).name,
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
