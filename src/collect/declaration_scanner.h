// Finds "#declare NAME = texture" (or "= color") declarations in POV-Ray
// source text, outside line and nested block comments.
#ifndef SWATCHER_COLLECT_DECLARATION_SCANNER_H_
#define SWATCHER_COLLECT_DECLARATION_SCANNER_H_

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "catalogue/catalogue.h"
#include "driver/console.h"
#include "driver/run_settings.h"

// A file stops being read after this many empty lines.
constexpr std::uint32_t kEmptyLineLimit = 10000;

// Calls |onName| for every declaration found in |in|, in order.
void scanText(std::istream& in, bool colorMode, const std::function<void(const std::string&)>& onName);

// The visitor for source files: scans the file at |path|, adds each name to
// group "" of |catalogue| under the file's absolute path, and lists the file
// and its names on |console|.
void scanDeclarations(std::string& path, TIncludesListList& catalogue, RunSettings& settings,
                      bool& found, Console& console);

#endif  // SWATCHER_COLLECT_DECLARATION_SCANNER_H_
