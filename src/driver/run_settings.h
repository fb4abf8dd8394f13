// The settings, paths, flags and counters of one run, and how they are
// filled from the defaults, the configuration file and the command line.
#ifndef SWATCHER_DRIVER_RUN_SETTINGS_H_
#define SWATCHER_DRIVER_RUN_SETTINGS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class LayoutMode : int { Single = 1, Grid4x3 = 2, Grid7x5 = 3, Grid12x9 = 4, Template = 5 };

enum class BackgroundKind : int { Checkered = 1, Crackled = 2 };

// The part of the catalogue one scene file or list file covers.
enum class SelectionScope : int { OneSource = 1, AllSources = 2, OneGroup = 3, AllGroups = 4 };

// Longest "/M" modifier text kept.
constexpr std::size_t kModifierLimit = 255;
// Longest key and value read from a configuration file line.
constexpr std::size_t kConfigTokenLimit = 39;
// Largest value accepted for widths, heights and sample counts.
constexpr std::uint32_t kMaxDimension = 65535;

struct RunSettings {
  std::uint32_t directoriesWithHits = 0;
  bool recurse = false;
  bool pausePerScreen = false;
  std::uint32_t namesFound = 0;
  std::uint32_t filesFound = 0;
  std::uint32_t namesListed = 0;
  std::uint32_t namesRendered = 0;
  std::uint32_t listFilesWritten = 0;
  std::uint32_t sceneFilesWritten = 0;
  BackgroundKind background = BackgroundKind::Crackled;
  std::string outputPath;
  std::string inputPattern;
  // Further source patterns: plain words after the first that name no
  // output or list file (the shell has expanded the user's wildcards).
  std::vector<std::string> morePatterns;
  std::string templatePath;
  std::string configPath;
  std::string listPath;
  std::string modifiers;
  bool antialias = true;
  std::uint32_t imageWidth = 320;
  std::uint32_t imageHeight = 240;
  LayoutMode layout = LayoutMode::Grid4x3;
  std::uint32_t samplesPerImage = 1;
  bool showHelp = false;
  bool showVersion = false;
  bool colorMode = false;
  // "/G" or "--gallery": a catalogue page beside every scene file.
  bool cataloguePage = false;
  bool overwriteAllScenes = false;
  bool overwriteAllSettings = false;
  bool overwriteAllLists = false;
  bool overwriteAllPages = false;
};

// Reads a decimal number as the options and the configuration file give it:
// white space skipped, an optional sign, then digits up to the first other
// character. Returns false when there are no digits; a value beyond the range
// of |value| is clamped.
bool readNumber(std::string_view text, std::int64_t& value);

// Applies one configuration file line to |settings|.
void applyConfigLine(std::string_view line, RunSettings& settings);

// Applies one command-line word (not the program path) to |settings|.
void applyWord(std::string_view word, RunSettings& settings);

// Fills |settings| from the defaults, the configuration file beside the
// program (words[0] is the program's path), the other words and the derived
// values. |nameAllowed| is false when the output's render settings file would
// be the configuration file.
void parseSettings(RunSettings& settings, const std::vector<std::string>& words, bool& nameAllowed);

#endif  // SWATCHER_DRIVER_RUN_SETTINGS_H_
