#include "driver/config_search.h"

#include <cstdlib>

#include "platform/platform.h"

namespace {

constexpr std::string_view kConfigName = "swatcher.ini";

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Directory values that are empty or relative are unusable, as the base
// directory conventions say, and fall back to their defaults.
bool isAbsoluteDirectory(const std::optional<std::string>& value) {
  return value && !value->empty() && value->front() == '/';
}

// "/" becomes the empty text, so that appending "/name" gives "/name".
std::string withoutTrailingSlashes(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

ConfigEnvironment processConfigEnvironment() {
  return {environmentValue("SWATCHER_CONFIG"), environmentValue("XDG_CONFIG_HOME"),
          environmentValue("HOME")};
}

std::vector<std::string> configCandidates(std::string_view programPath,
                                          const ConfigEnvironment& environment,
                                          bool searchDirectories) {
  if (searchDirectories && environment.chosenFile && !environment.chosenFile->empty())
    return {*environment.chosenFile};

  platform::PathParts program = platform::splitPath(programPath);
  std::vector<std::string> candidates = {
      platform::mergePath(program.drive, program.directory, program.name, ".ini")};
  if (!searchDirectories) return candidates;

  if (isAbsoluteDirectory(environment.configHome)) {
    candidates.push_back(withoutTrailingSlashes(*environment.configHome) + "/swatcher/" +
                         std::string(kConfigName));
  } else if (isAbsoluteDirectory(environment.home)) {
    candidates.push_back(withoutTrailingSlashes(*environment.home) + "/.config/swatcher/" +
                         std::string(kConfigName));
  }

  // An installation keeps its configuration in etc/ beside bin/, so that a
  // program installed under any prefix finds the file installed with it.
  std::string binDirectory = withoutTrailingSlashes(program.directory);
  if (!binDirectory.empty() && binDirectory.front() == '/') {
    std::string prefix = binDirectory.substr(0, binDirectory.rfind('/'));
    std::string installed = prefix + "/etc/" + std::string(kConfigName);
    if (installed != "/etc/" + std::string(kConfigName)) candidates.push_back(installed);
  }
  candidates.push_back("/etc/" + std::string(kConfigName));
  return candidates;
}

std::string findConfigFile(std::string_view programPath, FileSystem& fs) {
  std::vector<std::string> candidates = configCandidates(programPath, processConfigEnvironment(),
                                                         platform::searchesConfigDirectories());
  for (const std::string& candidate : candidates)
    if (fs.isOrdinaryFile(candidate)) return candidate;
  return candidates.front();
}
