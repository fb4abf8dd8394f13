#include "collect/list_files.h"

#include <fstream>

#include "base/line_reader.h"
#include "base/output_file.h"
#include "base/text_helpers.h"
#include "collect/declaration_scanner.h"
#include "platform/platform.h"

bool readListText(std::istream& in, std::string_view groupKey, TIncludesListList& catalogue) {
  LineReader reader(in);
  std::string line, lastSource, storedSource;
  // Lines come source by source: the names of one run of lines are
  // collected apart and handed to the catalogue together.
  TNameSet names;
  std::uint32_t emptyLines = 0;
  bool any = false;
  while (!reader.atEnd() && emptyLines < kEmptyLineLimit) {
    reader.readCutLine(line, kTextLineLimit);
    if (line.empty()) {
      ++emptyLines;
      continue;
    }
    std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    std::string_view source = trimBlanks(std::string_view(line).substr(0, comma));
    std::string_view name = trimBlanks(std::string_view(line).substr(comma + 1));
    if (source.empty() || name.empty()) continue;
    if (source != lastSource) {
      catalogue.addNames(groupKey, storedSource, std::move(names));
      names = TNameSet();
      lastSource.assign(source);
      storedSource = platform::storedPathCase(source);
    }
    names.insert(name);
    any = true;
  }
  catalogue.addNames(groupKey, storedSource, std::move(names));
  return any;
}

bool readListFile(std::string& path, TIncludesListList& catalogue, Reporter& reporter) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  platform::makeAbsolute(path);
  if (!readListText(in, path, catalogue)) return false;
  reporter.listFileRead(path);
  return true;
}

std::uint32_t writeListLines(std::ostream& out, const Selection& selection) {
  std::uint32_t lines = 0;
  for (const SourceRef& ref : selection.sources) {
    const std::string& key = selection.catalogue->sourceKey(ref.group, ref.source);
    for (std::size_t k = 0; k < selection.catalogue->nameCount(ref.group, ref.source); ++k) {
      out << key << ", " << selection.catalogue->nameAt(ref.group, ref.source, k) << '\n';
      ++lines;
    }
  }
  return lines;
}

namespace {

// Asks before an existing list file is replaced and creates its temporary
// file. Returns false when the user declined or the file cannot be created.
bool openListFile(OutputFile& file, const std::string& path, Reporter& reporter) {
  if (platform::isOrdinaryFile(path) && !reporter.mayReplace(FileKind::List, path)) return false;
  if (!file.open(path)) {
    reporter.fileFailed(FileKind::List, FileFailure::Create, path);
    return false;
  }
  return true;
}

// Writes one list file; only a file written completely counts.
void writeOneListFile(const std::string& path, const Selection& selection, Reporter& reporter,
                      WriteCounts& counts) {
  OutputFile file;
  if (!openListFile(file, path, reporter)) return;
  const std::uint32_t names = writeListLines(file.stream(), selection);
  if (!file.commit()) {
    reporter.fileFailed(FileKind::List, FileFailure::Write, path);
    return;
  }
  ++counts.files;
  counts.names += names;
  reporter.fileWritten(FileKind::List, path);
}

}  // namespace

WriteCounts writeListFiles(const RunSettings& settings, const TIncludesListList& catalogue,
                           Reporter& reporter) {
  WriteCounts counts;
  platform::PathParts list = platform::splitPath(settings.listPath);
  if (isStarName(settings.listPath)) {
    for (std::size_t s = 0; s < catalogue.sourceCount(0); ++s) {
      std::string name = platform::splitPath(catalogue.sourceKey(0, s)).name;
      std::string path = platform::mergePath(list.drive, list.directory, name, ".lst");
      writeOneListFile(path, selectSources(catalogue, SelectionScope::OneSource, s), reporter,
                       counts);
    }
  } else {
    std::string path = platform::mergePath(list.drive, list.directory, list.name, ".lst");
    writeOneListFile(path, selectSources(catalogue, SelectionScope::AllSources, 0), reporter,
                     counts);
  }
  return counts;
}
