#include "collect/list_files.h"

#include <memory>

#include "base/line_reader.h"
#include "base/output_file.h"
#include "base/text_helpers.h"
#include "collect/declaration_scanner.h"
#include "platform/platform.h"

ListRead readListText(std::istream& in, std::string_view groupKey, TIncludesListList& catalogue) {
  ListRead result;
  LineReader reader(in);
  std::string line, lastSource;
  // Lines come source by source: the names of one run of lines are
  // collected apart and handed to the catalogue together, once the whole
  // file has been read.
  std::vector<std::pair<std::string, TNameSet>> runs;
  TNameCollector run;
  std::uint32_t emptyLines = 0, lineNumber = 1;
  while (!reader.atEnd() && emptyLines < kEmptyLineLimit) {
    const std::uint32_t number = lineNumber;
    if (reader.readCutLine(line, kTextLineLimit)) ++lineNumber;
    if (line.empty()) {
      ++emptyLines;
      continue;
    }
    std::size_t comma = line.rfind(',');
    if (comma == std::string::npos) continue;
    std::string_view source = trimBlanks(std::string_view(line).substr(0, comma));
    std::string_view name = trimBlanks(std::string_view(line).substr(comma + 1));
    if (source.empty() || name.empty()) continue;
    // The name is written into scene code as it stands.
    if (!isPovIdentifier(name)) {
      result.skipped.emplace_back(number, std::string(name));
      continue;
    }
    if (runs.empty() || source != lastSource) {
      if (!runs.empty()) runs.back().second = run.takeSet();
      runs.emplace_back(platform::storedPathCase(source), TNameSet());
      lastSource.assign(source);
    }
    run.add(name);
    result.any = true;
  }
  if (reader.failed()) return {false, {}, reader.failure()};
  if (!runs.empty()) runs.back().second = run.takeSet();
  for (auto& [source, names] : runs)
    catalogue.addNames(groupKey, std::move(source), std::move(names));
  return result;
}

bool readListFile(FileSystem& fs, std::string& path, TIncludesListList& catalogue,
                  Reporter& reporter) {
  const std::unique_ptr<std::istream> in = fs.openForReading(path);
  if (!in) {
    reporter.openFailed(path, fs.openFailure());
    return false;
  }
  platform::makeAbsolute(path);
  const ListRead read = readListText(*in, path, catalogue);
  if (!read.failure.empty()) {
    reporter.readFailed(path, read.failure);
    return false;
  }
  for (const auto& [line, name] : read.skipped) reporter.listLineSkipped(path, line, name);
  if (!read.any) return false;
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
bool openListFile(FileSystem& fs, OutputFile& file, const std::string& path, Reporter& reporter) {
  return openAsking(fs, file, FileKind::List, path, reporter);
}

bool fitsOnOneLine(std::string_view key) { return !hasControlCharacter(key); }

// Writes one list file; only a file written completely counts. A source
// whose path would break its line is left out; a "*" list file (|ownSource|)
// that is left without sources is not written.
void writeOneListFile(FileSystem& fs, const std::string& path, const Selection& all, bool ownSource,
                      Reporter& reporter, WriteCounts& counts) {
  std::vector<std::string_view> dropped;
  const Selection selection = keepSources(all, fitsOnOneLine, dropped);
  for (std::string_view key : dropped) reporter.sourceLeftOut(FileKind::List, key, path);
  if (ownSource && selection.sources.empty()) return;
  OutputFile file;
  if (!openListFile(fs, file, path, reporter)) return;
  const std::uint32_t names = writeListLines(file.stream(), selection);
  if (!file.commit()) {
    reporter.fileFailed(FileKind::List, FileFailure::Write, path, file.failure());
    return;
  }
  ++counts.files;
  counts.names += names;
  reporter.fileWritten(FileKind::List, path);
}

}  // namespace

WriteCounts writeListFiles(FileSystem& fs, const RunSettings& settings,
                           const TIncludesListList& catalogue, Reporter& reporter) {
  WriteCounts counts;
  platform::PathParts list = platform::splitPath(settings.listPath);
  if (isStarName(settings.listPath)) {
    for (std::size_t s = 0; s < catalogue.sourceCount(0); ++s) {
      std::string name = platform::splitPath(catalogue.sourceKey(0, s)).name;
      std::string path = platform::mergePath(list.drive, list.directory, name, ".lst");
      writeOneListFile(fs, path, selectSources(catalogue, SelectionScope::OneSource, s), true,
                       reporter, counts);
    }
  } else {
    std::string path = platform::mergePath(list.drive, list.directory, list.name, ".lst");
    writeOneListFile(fs, path, selectSources(catalogue, SelectionScope::AllSources, 0), false,
                     reporter, counts);
  }
  return counts;
}
