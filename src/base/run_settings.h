// The settings, paths and flags of one run. The driver fills the record once
// from the defaults, the configuration file and the command line; every stage
// below it reads the record and never changes it.
#ifndef SWATCHER_BASE_RUN_SETTINGS_H_
#define SWATCHER_BASE_RUN_SETTINGS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/declaration_kind.h"

enum class LayoutMode : int { Single = 1, Grid4x3 = 2, Grid7x5 = 3, Grid12x9 = 4, Template = 5 };

enum class BackgroundKind : int { Checkered = 1, Crackled = 2 };

struct RunSettings {
  bool recurse = false;
  bool pausePerScreen = false;
  BackgroundKind background = BackgroundKind::Crackled;
  std::string outputPath;
  std::string inputPattern;
  // Further source patterns: plain words after the first that name no
  // output or list file (the shell has expanded the user's wildcards).
  std::vector<std::string> morePatterns;
  std::string templatePath;
  std::string configPath;
  // Why the configuration file could not be read to its end; it then counts
  // as unreadable: its settings are not used and no line of it is copied.
  std::string configFailure;
  std::string listPath;
  std::string modifiers;
  bool antialias = true;
  std::uint32_t imageWidth = 320;
  std::uint32_t imageHeight = 240;
  LayoutMode layout = LayoutMode::Grid4x3;
  std::uint32_t samplesPerImage = 1;
  bool showHelp = false;
  bool showVersion = false;
  // What is collected and shown: textures, or with "/COLORS" or a "/K" word
  // another kind.
  DeclarationKind kind = DeclarationKind::Texture;
  // "/G" or "--gallery": a catalogue page beside every scene file.
  bool cataloguePage = false;
  // The answer every overwrite question gets without asking: 'a' after
  // "--yes", 'n' after "--no-clobber"; '\0' asks the user.
  char presetAnswer = '\0';

  bool operator==(const RunSettings&) const = default;
};

#endif  // SWATCHER_BASE_RUN_SETTINGS_H_
