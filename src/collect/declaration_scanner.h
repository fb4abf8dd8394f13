// Finds "#declare NAME = texture" (or "= color") declarations in POV-Ray
// source text, outside line and nested block comments.
#ifndef SWATCHER_COLLECT_DECLARATION_SCANNER_H_
#define SWATCHER_COLLECT_DECLARATION_SCANNER_H_

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "base/reporter.h"
#include "catalogue/catalogue.h"

// A file stops being read after this many empty lines.
constexpr std::uint32_t kEmptyLineLimit = 10000;

// Calls |onName| for every declaration found in |in|, in order.
void scanText(std::istream& in, bool colorMode,
              const std::function<void(const std::string&)>& onName);

// What scanning one file gave.
struct FileScan {
  // A line "  NAME\n" per declaration found, in order: the file's listing.
  std::string listing;
  // The names found, each once, for the catalogue.
  TNameSet names;
};

// Scans the file at |path| (a file that cannot be opened gives nothing);
// touches nothing else, so files can be scanned side by side.
FileScan scanFile(const std::string& path, bool colorMode);

// Moves the scan of the file at |path| into group "" of |catalogue| under the
// file's absolute path and reports the file with its listing. Returns true
// when the file held a declaration.
bool recordScan(std::string& path, FileScan& scan, TIncludesListList& catalogue,
                Reporter& reporter);

#endif  // SWATCHER_COLLECT_DECLARATION_SCANNER_H_
