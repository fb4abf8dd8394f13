#include "collect/list_files.h"

#include <fstream>

#include "base/line_reader.h"
#include "base/text_helpers.h"
#include "collect/declaration_scanner.h"
#include "collect/output_file.h"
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

// The settings are not const: every file visitor takes them so (the walker
// counts into them).
// cppcheck-suppress constParameter
void readListFile(std::string& path, TIncludesListList& catalogue, RunSettings& settings,
                  bool& found, Console& console) {
  found = false;
  std::ifstream in;
  platform::openStream(in, path, std::ios::binary);
  if (!in) return;
  platform::makeAbsolute(path);
  if (readListText(in, path, catalogue)) {
    console.line(path);
    console.pauseAfterLine(settings.pausePerScreen);
    found = true;
  }
}

void writeListLines(std::ostream& out, RunSettings& settings, const TIncludesListList& catalogue,
                    std::size_t s, SelectionScope scope) {
  std::size_t first = scope == SelectionScope::OneSource ? s : 0;
  std::size_t end = scope == SelectionScope::OneSource ? s + 1 : catalogue.sourceCount(0);
  for (std::size_t source = first; source < end; ++source) {
    const std::string& key = catalogue.sourceKey(0, source);
    for (std::size_t k = 0; k < catalogue.nameCount(0, source); ++k) {
      out << key << ", " << catalogue.nameAt(0, source, k) << '\n';
      ++settings.namesListed;
    }
  }
  ++settings.listFilesWritten;
}

namespace {

// Asks before an existing list file is replaced and creates its temporary
// file. Returns false when the user declined or the file cannot be created.
bool openListFile(OutputFile& file, const std::string& path, RunSettings& settings,
                  Console& console) {
  if (platform::isOrdinaryFile(path) && !settings.overwriteAllLists) {
    console.endLine();
    console.line(">>> The list file \"" + path + "\" already exists.");
    char answer = console.askOverwrite();
    if (answer == 'n') return false;
    if (answer == 'a') settings.overwriteAllLists = true;
  }
  if (!file.open(path)) {
    console.endLine();
    console.line(">>> Error creating the list file \"" + path + "\"!");
    return false;
  }
  return true;
}

// Writes one list file. Counters and the report line only follow a file
// that was written completely.
void writeOneListFile(const std::string& path, RunSettings& settings,
                      const TIncludesListList& catalogue, std::size_t s, SelectionScope scope,
                      Console& console) {
  OutputFile file;
  if (!openListFile(file, path, settings, console)) return;
  const std::uint32_t namesBefore = settings.namesListed, filesBefore = settings.listFilesWritten;
  writeListLines(file.stream(), settings, catalogue, s, scope);
  if (!file.commit()) {
    settings.namesListed = namesBefore;
    settings.listFilesWritten = filesBefore;
    console.endLine();
    console.line(">>> Error writing the list file \"" + path + "\"!");
    return;
  }
  console.line("Written list file: \"" +
               platform::reportedPathCase(shortenForDisplay(path, kDisplayPathWidth)) + "\"");
}

}  // namespace

void writeListFiles(RunSettings& settings, const TIncludesListList& catalogue, Console& console) {
  platform::PathParts list = platform::splitPath(settings.listPath);
  if (isStarName(settings.listPath)) {
    for (std::size_t s = 0; s < catalogue.sourceCount(0); ++s) {
      std::string name = platform::splitPath(catalogue.sourceKey(0, s)).name;
      std::string path = platform::mergePath(list.drive, list.directory, name, ".lst");
      writeOneListFile(path, settings, catalogue, s, SelectionScope::OneSource, console);
    }
  } else {
    std::string path = platform::mergePath(list.drive, list.directory, list.name, ".lst");
    writeOneListFile(path, settings, catalogue, 0, SelectionScope::AllSources, console);
  }
}
