// Where the configuration file of a run is looked for.
#ifndef SWATCHER_DRIVER_CONFIG_SEARCH_H_
#define SWATCHER_DRIVER_CONFIG_SEARCH_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

// The environment variables the search looks at; unset ones are empty.
struct ConfigEnvironment {
  std::optional<std::string> chosenFile;  // SWATCHER_CONFIG
  std::optional<std::string> configHome;  // XDG_CONFIG_HOME
  std::optional<std::string> home;        // HOME
};

// The environment of this process.
ConfigEnvironment processConfigEnvironment();

// The places of the configuration file, in the order they are tried. The
// first is always the file beside the program (its path with ".ini" for its
// extension). With |searchDirectories| there follow the user's file
// (configHome, else home/.config, then "swatcher/swatcher.ini"), the
// installation's "etc/swatcher.ini" beside the program's directory and
// "/etc/swatcher.ini". A non-empty chosenFile is the only place.
std::vector<std::string> configCandidates(std::string_view programPath,
                                          const ConfigEnvironment& environment,
                                          bool searchDirectories);

// The configuration file of a run started as |programPath|: the first of the
// candidates that exists on |fs|, else the first candidate.
std::string findConfigFile(std::string_view programPath, FileSystem& fs);

#endif  // SWATCHER_DRIVER_CONFIG_SEARCH_H_
