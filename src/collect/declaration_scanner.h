// Finds "#declare NAME = texture" declarations (or those of another kind:
// "= color", "= pigment", ...) in POV-Ray source text, outside line and
// nested block comments.
#ifndef SWATCHER_COLLECT_DECLARATION_SCANNER_H_
#define SWATCHER_COLLECT_DECLARATION_SCANNER_H_

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "base/declaration_kind.h"
#include "base/file_system.h"
#include "base/reporter.h"
#include "catalogue/catalogue.h"

// A file stops being read after this many empty lines.
constexpr std::uint32_t kEmptyLineLimit = 10000;

// Calls |onName| for every declaration of |kind| found in |in|, in order:
// "#declare NAME =" or "#declare deprecated [once] "message" NAME =", then
// the kind's keyword (for colours also rgb, rgbf, rgbt, rgbft and their
// srgb forms). Returns the system's reason when reading |in| failed, else
// an empty text.
std::string scanText(std::istream& in, DeclarationKind kind,
                     const std::function<void(const std::string&)>& onName);

// What scanning one file gave.
struct FileScan {
  // A line "  NAME\n" per declaration found, in order: the file's listing.
  std::string listing;
  // The names found, each once, for the catalogue.
  TNameSet names;
  // Why the file could not be read to its end; it then gives nothing.
  std::string failure;
  // Why the file could not be opened at all.
  std::string openFailure;
};

// Scans the file at |path| (a file that cannot be opened gives nothing);
// touches nothing else, so files can be scanned side by side. |afterRead|,
// when given, learns the size of every piece read from the file as it comes.
FileScan scanFile(FileSystem& fs, const std::string& path, DeclarationKind kind,
                  const std::function<void(std::size_t)>& afterRead = {});

// Makes |path| the form under which a scanned file is stored and listed:
// absolute, in the system's stored case.
void makeStoredSourcePath(std::string& path);

// Moves the scan of the file at |path| into group "" of |catalogue| under the
// file's absolute path and reports the file with its listing; the catalogue
// takes |path| over then. Returns true when the file held a declaration. A
// failed read is reported. With |pathIsStored|, a |path| with a listing
// already has makeStoredSourcePath's form (made on a scanning thread, say).
bool recordScan(std::string& path, FileScan& scan, TIncludesListList& catalogue, Reporter& reporter,
                bool pathIsStored = false);

#endif  // SWATCHER_COLLECT_DECLARATION_SCANNER_H_
