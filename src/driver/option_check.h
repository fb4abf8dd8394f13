// A second reading of the command line, the way its user most likely meant
// it: unknown options, long option names ("--output=x", "-width 640"),
// options whose value is missing or not taken. The words keep the effect
// parseSettings gives them; what this finds is only told on standard error.
#ifndef SWATCHER_DRIVER_OPTION_CHECK_H_
#define SWATCHER_DRIVER_OPTION_CHECK_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_file_system.h"

// What an option takes after its letters.
enum class OptionValue { None, Text, Number };

// One option as a user may spell it out. A long name typed with "--" or a
// single "-" ("--output=x", "-width 640") is answered with |form| and the
// value: "-Ox", "-W640".
struct KnownOption {
  std::string_view form;         // as suggested: "-O", "/COLORS", "--yes"
  OptionValue value;             // whether a value follows |form|
  std::string_view placeholder;  // the value shown when none was typed: "name"
  std::string_view names;        // long names, blank-separated: "output"
};

// Every option that has a long name, in the order suggestions prefer.
const std::vector<KnownOption>& knownOptions();

// Looks at the command-line words (words[0] is the program's path; the
// words after "--" are not options) and returns one message per word that
// probably does not do what was meant, without the program's name in front.
// Words beginning with "/" may name paths on |fs|.
std::vector<std::string> checkWords(const std::vector<std::string>& words,
                                    FileSystem& fs = diskFileSystem());

// The number of single-letter edits (insert, delete, replace, swap two
// neighbours) that turn |a| into |b|, letter case ignored.
std::size_t editDistance(std::string_view a, std::string_view b);

#endif  // SWATCHER_DRIVER_OPTION_CHECK_H_
