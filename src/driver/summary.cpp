/*
 * Turns the settings and counts of a finished run into one closing sentence and prints it wrapped.
 * The paths that are set choose the wording: beside a source pattern the list path is an output,
 * while without one the list file is what was read. The counts then decide between nothing found,
 * nothing written and the full account. The sentence is built without regard to width and cut into
 * lines afterwards.
 */
#include "driver/summary.h"

#include "base/text_helpers.h"

namespace {

// Zero takes the plural too, as in "0 files".
std::string plural(std::uint32_t count) { return count == 1 ? "" : "s"; }

// Control characters of a path are shown in caret form (see terminalSafe).
std::string quoted(std::string_view path) { return "\"" + terminalSafe(path) + "\""; }

std::string counted(std::uint32_t count, std::string_view kind) {
  return std::to_string(count) + " " + std::string(kind) + plural(count);
}

// "1 texture", "2 textures", "0 finishes".
std::string counted(std::uint32_t count, const KindWords& kind) {
  return std::to_string(count) + " " + std::string(count == 1 ? kind.singular : kind.plural);
}

}  // namespace

std::string composeSummary(const RunSettings& s, const RunCounts& n) {
  const KindWords& kind = kindWords(s.kind);
  const bool scanned = !s.inputPattern.empty();
  const bool scene = !s.outputPath.empty();
  const bool list = !s.listPath.empty();
  std::string text;

  // Tested first, so a search without hits is reported as such even when outputs were asked for.
  if (n.namesFound == 0 && (scanned || list)) {
    const std::string& pattern = scanned ? s.inputPattern : s.listPath;
    text = "No " + std::string(kind.plural) + " found in " + (scanned ? "" : "list ") + "file" +
           (isStarName(pattern) ? "s" : "") + " " + quoted(pattern);
  } else if ((scene || (scanned && list)) && n.sceneFilesWritten == 0 && n.listFilesWritten == 0) {
    // Both written counts must be zero: a single list file written is enough for the full
    // sentence, even with 0 names rendered.
    text = "Nothing done";
  } else if (scanned && (scene || list)) {
    text = "Written ";
    if (scene) {
      text += counted(n.namesRendered, kind) + " to ";
      text += isStarName(s.outputPath) ? counted(n.sceneFilesWritten, "POV file")
                                       : "POV file " + quoted(s.outputPath);
      if (list) text += " and ";
    }
    if (list) {
      text += counted(n.namesListed, kind) + " to ";
      text += isStarName(s.listPath) ? counted(n.listFilesWritten, "list file")
                                     : "list file " + quoted(s.listPath);
    }
  } else if (list && scene) {
    text = "Written " + counted(n.namesRendered, kind) + " from ";
    text += isStarName(s.listPath) ? counted(n.filesFound, "list file")
                                   : "list file " + quoted(s.listPath);
    text += " to ";
    text += isStarName(s.outputPath) ? counted(n.sceneFilesWritten, "POV file")
                                     : "POV file " + quoted(s.outputPath);
  } else if (scanned || list) {
    // No output was asked for here, so exactly one of source pattern and list path is set.
    text = "Found " + counted(n.namesFound, kind) + " in " + std::to_string(n.filesFound) +
           (list ? " list" : "") + " file" + plural(n.filesFound) + " and " +
           std::to_string(n.directoriesWithHits) + " director" +
           (n.directoriesWithHits == 1 ? "y" : "ies");
  }
  return text + ".";
}

void printWrapped(std::string_view sentence, Console& console) {
  console.endLine();
  console.write(" ");
  std::size_t pos = 0;
  while (sentence.size() - pos > kSummaryWidth) {
    if (pos != 0) console.write(" ");
    std::string_view window = sentence.substr(pos, kSummaryWidth);
    std::size_t blank = window.rfind(' ');
    // The window holds offsets 0 to 69, so a blank right after it is not seen; with no blank
    // inside, the text is cut after 70 characters.
    std::size_t breakAt = blank == std::string_view::npos ? pos + kSummaryWidth : pos + blank;
    console.line(sentence.substr(pos, breakAt - pos));
    pos = breakAt;
    // Skipping the blank also keeps the loop moving when the only blank of the window is its first
    // character.
    if (pos < sentence.size() && sentence[pos] == ' ') ++pos;
  }
  if (pos < sentence.size()) {
    if (pos != 0) console.write(" ");
    console.line(sentence.substr(pos));
  }
  console.endLine();
}

void printSummary(const RunSettings& settings, const RunCounts& counts, Console& console) {
  printWrapped(composeSummary(settings, counts), console);
}
