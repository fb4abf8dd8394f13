// List files: one line per name, "source, name". The reader fills one
// catalogue group per list file; the writer stores what a scan found.
#ifndef SWATCHER_COLLECT_LIST_FILES_H_
#define SWATCHER_COLLECT_LIST_FILES_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "base/run_settings.h"
#include "catalogue/catalogue.h"
#include "catalogue/selection.h"

// Adds the entries of one list file's text to |catalogue| under |groupKey|.
// Returns true when at least one line was a valid entry.
bool readListText(std::istream& in, std::string_view groupKey, TIncludesListList& catalogue);

// The visitor for list files: reads the file at |path| (made absolute) and
// reports it when it yielded an entry. Returns true then.
bool readListFile(std::string& path, TIncludesListList& catalogue, Reporter& reporter);

// Writes a line per name of the sources of |selection|. Returns the number of
// lines.
std::uint32_t writeListLines(std::ostream& out, const Selection& selection);

// Writes the list file or files for |settings|.listPath after a scan.
WriteCounts writeListFiles(const RunSettings& settings, const TIncludesListList& catalogue,
                           Reporter& reporter);

#endif  // SWATCHER_COLLECT_LIST_FILES_H_
