// List files: one line per name, "source, name". The reader fills one
// catalogue group per list file; the writer stores what a scan found.
#ifndef SWATCHER_COLLECT_LIST_FILES_H_
#define SWATCHER_COLLECT_LIST_FILES_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/file_system.h"
#include "base/reporter.h"
#include "base/run_settings.h"
#include "catalogue/catalogue.h"
#include "catalogue/selection.h"

// What reading one list file gave.
struct ListRead {
  // At least one line was a valid entry.
  bool any = false;
  // The lines that were skipped because their name is no POV-Ray
  // identifier: the line's number in the file, counted from 1, and the name.
  std::vector<std::pair<std::uint32_t, std::string>> skipped;
  // The system's reason when reading failed. Nothing was added then.
  std::string failure;
};

// Adds the entries of one list file's text to |catalogue| under |groupKey|.
// A line is split at its last comma (names hold none; a source may).
ListRead readListText(std::istream& in, std::string_view groupKey, TIncludesListList& catalogue);

// The visitor for list files: reads the file at |path| (made absolute) and
// reports it when it yielded an entry. Returns true then.
bool readListFile(FileSystem& fs, std::string& path, TIncludesListList& catalogue,
                  Reporter& reporter);

// Writes a line per name of the sources of |selection|. Returns the number of
// lines.
std::uint32_t writeListLines(std::ostream& out, const Selection& selection);

// Writes the list file or files for |settings|.listPath after a scan.
WriteCounts writeListFiles(FileSystem& fs, const RunSettings& settings,
                           const TIncludesListList& catalogue, Reporter& reporter);

#endif  // SWATCHER_COLLECT_LIST_FILES_H_
