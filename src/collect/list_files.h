// List files: one line per name, "source, name". The reader fills one
// catalogue group per list file; the writer stores what a scan found.
#ifndef SWATCHER_COLLECT_LIST_FILES_H_
#define SWATCHER_COLLECT_LIST_FILES_H_

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "driver/console.h"
#include "driver/run_settings.h"

// Adds the entries of one list file's text to |catalogue| under |groupKey|.
// Returns true when at least one line was a valid entry.
bool readListText(std::istream& in, std::string_view groupKey, TIncludesListList& catalogue);

// The visitor for list files: reads the file at |path| (made absolute) and
// lists its path when it yielded an entry.
void readListFile(std::string& path, TIncludesListList& catalogue, RunSettings& settings,
                  bool& found, Console& console);

// Writes the lines of source |s| of group 0 (OneSource) or of every source
// of group 0 (AllSources) and counts them in namesListed.
void writeListLines(std::ostream& out, RunSettings& settings, const TIncludesListList& catalogue,
                    std::size_t s, SelectionScope scope);

// Writes the list file or files for |settings|.listPath after a scan.
void writeListFiles(RunSettings& settings, const TIncludesListList& catalogue, Console& console);

#endif  // SWATCHER_COLLECT_LIST_FILES_H_
