// How the run's settings are filled from the defaults, the configuration
// file and the command-line words.
#ifndef SWATCHER_DRIVER_COMMAND_LINE_H_
#define SWATCHER_DRIVER_COMMAND_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/run_settings.h"
#include "platform/disk_file_system.h"

// Longest "/M" modifier text kept.
constexpr std::size_t kModifierLimit = 255;
// Longest key and value read from a configuration file line.
constexpr std::size_t kConfigTokenLimit = 39;
// Largest value accepted for widths, heights and sample counts.
constexpr std::uint32_t kMaxDimension = 65535;

// Reads a decimal number as the options and the configuration file give it:
// white space skipped, an optional sign, then digits up to the first other
// character. Returns false when there are no digits; a value beyond the range
// of |value| is clamped.
bool readNumber(std::string_view text, std::int64_t& value);

// Applies one configuration file line to |settings|.
void applyConfigLine(std::string_view line, RunSettings& settings);

// Applies one command-line word (not the program path) to |settings|. A word
// beginning with "/" may name a path on |fs| rather than an option.
void applyWord(std::string_view word, RunSettings& settings, FileSystem& fs = diskFileSystem());

// Applies a word that is not an option (the source pattern, a ".pov" or
// ".lst" word, a further pattern) to |settings|.
void applyPlainWord(std::string_view word, RunSettings& settings);

// True when applyWord takes |word| as an option ("/", "-" or "+" first, and
// not an absolute path that exists on |fs|).
bool isOptionWord(std::string_view word, FileSystem& fs = diskFileSystem());

// The words that follow the system's conventions where it has them (see
// platform::posixConventions): "--" ends the options, "--yes" and
// "--no-clobber" preset the overwrite answers.
constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kYesOption = "--yes";
constexpr std::string_view kNoClobberOption = "--no-clobber";

// Fills |settings| from the defaults, the configuration file (found from
// words[0], the program's path, by findConfigFile), the other words and the derived
// values. |nameAllowed| is false when the output's render settings file would
// be the configuration file. The configuration file is read from |fs|.
void parseSettings(RunSettings& settings, const std::vector<std::string>& words, bool& nameAllowed,
                   FileSystem& fs = diskFileSystem());

#endif  // SWATCHER_DRIVER_COMMAND_LINE_H_
