/*
 * Words the events of a run and hands them to the Console as plain lines, as notices or as
 * diagnostics. Two pieces of state outlast a call: replaceAll_, which askOverwrite reads and sets
 * for one kind of file at a time, and anyFileFailed_, which is set by failures and never cleared.
 * Control characters in paths are put into caret form before they are shown. The free print
 * functions need only a Console, and pairRefused uses two of them.
 */
#include "driver/messages.h"

#include <cstddef>
#include <string>

#include "base/text_helpers.h"
#include "platform/platform.h"

namespace {

// A path or name in double quotes. Control characters, which a file name may
// hold, are shown in caret form so that they cannot act on the terminal.
std::string quoted(std::string_view path) { return "\"" + terminalSafe(path) + "\""; }

// The result indexes replaceAll_, which has four entries, so the values of FileKind have to stay
// within 0 to 3.
std::size_t indexOf(FileKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

void ConsoleReporter::sourceListed(std::string_view path, std::string_view listing) {
  // Most paths need no caret forms: no copy for them.
  if (hasControlCharacter(path))
    console_.line(terminalSafe(path));
  else
    console_.line(path);
  // Without paging the listing goes out in one write; splitting it into lines is needed only to
  // count them. The path line above is not counted in either case.
  if (!console_.countsLines(pagePerScreen_)) {
    console_.write(listing);
    return;
  }
  for (std::size_t start = 0; start < listing.size();) {
    // One past the line feed, which is also where the next line starts: "  A\n  B\n" gives the
    // ranges 0 to 4 and 4 to 8. Each line of the listing, the last one included, has to end in a
    // line feed.
    const std::size_t end = listing.find('\n', start) + 1;
    console_.write(listing.substr(start, end - start));
    console_.pauseAfterLine(true);
    start = end;
  }
}

void ConsoleReporter::listFileRead(std::string_view path) {
  console_.line(terminalSafe(path));
  console_.pauseAfterLine(pagePerScreen_);
}

bool ConsoleReporter::askOverwrite(FileKind kind, std::string_view question, bool blankLineFirst) {
  // Tested before anything is printed, so after an "all" the later files of this kind show no
  // question at all.
  if (replaceAll_[indexOf(kind)]) return true;
  if (blankLineFirst) console_.endLine();
  const char answer = console_.askOverwrite(question, presetAnswer_);
  if (answer == 'n') return false;
  // A preset 'a' arrives here too: the question is shown with its answer for the first file of a
  // kind and then no more. A preset 'n' sets nothing, so its question is shown for each file.
  if (answer == 'a') replaceAll_[indexOf(kind)] = true;
  return true;
}

// Stays false under a preset 'a' until the first question of this kind has been answered, because
// only askOverwrite sets the entry.
bool ConsoleReporter::replacesWithoutAsking(FileKind kind) { return replaceAll_[indexOf(kind)]; }

bool ConsoleReporter::mayReplace(FileKind kind, std::string_view path,
                                 std::string_view linkTarget) {
  // A link's own file is the one replaced, so the question names it.
  const std::string exists = linkTarget.empty()
                                 ? " already exists."
                                 : " already exists (a link to " + quoted(linkTarget) + ").";
  switch (kind) {
    case FileKind::Scene:
      return askOverwrite(kind, ">>> The output file " + quoted(path) + exists, true);
    case FileKind::RenderSettings:
      // The scene's question, if any, came just before: no blank line.
      return askOverwrite(kind, ">>> The inifile " + quoted(path) + exists, false);
    case FileKind::List:
      return askOverwrite(kind, ">>> The list file " + quoted(path) + exists, true);
    case FileKind::Page:
      // Asked right after the pair's own questions, as the inifile's is.
      return askOverwrite(kind, ">>> The catalogue page " + quoted(path) + exists, false);
  }
  // A kind outside the cases above is not replaced.
  return false;
}

// Reports one failure twice: the console line names the file without the reason, and the
// diagnostic adds the reason. Where the console has no notice stream the diagnostic is dropped,
// and only the first message is seen.
void ConsoleReporter::fileFailed(FileKind kind, FileFailure failure, std::string_view path,
                                 std::string_view reason) {
  // Any failure other than Create is worded as a failed write.
  const bool create = failure == FileFailure::Create;
  std::string text;
  switch (kind) {
    case FileKind::Scene:
      text = create ? ">>> Error creating the outputfile " : ">>> Error writing the outputfile ";
      break;
    case FileKind::RenderSettings:
      text = create ? ">>> Error while creating the ini file " : ">>> Error writing the ini file ";
      break;
    case FileKind::List:
      text = create ? ">>> Error creating the list file " : ">>> Error writing the list file ";
      break;
    case FileKind::Page:
      text = create ? ">>> Error while creating the catalogue page "
                    : ">>> Error writing the catalogue page ";
      break;
  }
  anyFileFailed_ = true;
  console_.endLine();
  console_.line(text + quoted(path) + "!");
  console_.diagnostic((create ? "cannot create " : "cannot write ") + quoted(path) +
                      (reason.empty() ? std::string() : ": " + std::string(reason)));
}

void ConsoleReporter::fileWritten(FileKind kind, std::string_view path) {
  // Shortening comes first and quoting last, so the width limits the path alone, and neither the
  // quotes nor a caret form can be cut apart.
  const std::string shown =
      quoted(platform::reportedPathCase(shortenForDisplay(path, kDisplayPathWidth)));
  switch (kind) {
    case FileKind::Scene: console_.line("Written POV file: " + shown); break;
    case FileKind::RenderSettings: break;  // the scene's line stands for its pair
    case FileKind::List: console_.line("Written list file: " + shown); break;
    case FileKind::Page: console_.line("Written catalogue page: " + shown); break;
  }
}

// Counts as a failed file, so anyFileFailed() turns true here as well.
void ConsoleReporter::templateMissing(std::string_view path) {
  anyFileFailed_ = true;
  console_.line(">>> The templatefile " + quoted(path) + " doesn't exist.");
}

// A refusal leaves anyFileFailed_ as it was; a caller that needs to know of it cannot learn it
// from that flag.
void ConsoleReporter::pairRefused(PairRefusal why, std::string_view outputPath) {
  switch (why) {
    case PairRefusal::ConfigurationFile: printNameRefusal(outputPath, console_); break;
    case PairRefusal::Template: printTemplateRefusal(console_); break;
  }
}

// The messages about input passed over are notices: on the error stream where
// the system keeps diagnostics apart, else console lines of their own. Names
// in them are shown harmlessly, whatever bytes they hold.
void ConsoleReporter::readFailed(std::string_view path, std::string_view reason) {
  anyFileFailed_ = true;
  console_.notice("error reading " + quoted(path) + ": " + std::string(reason));
}

// Differs from readFailed where there is no notice stream: a diagnostic then shows nothing, while
// a notice becomes a console line. The flag is set either way.
void ConsoleReporter::openFailed(std::string_view path, std::string_view reason) {
  anyFileFailed_ = true;
  console_.diagnostic("cannot open " + quoted(path) + ": " + std::string(reason));
}

// A skipped line is not a failed file, so the flag stays untouched. The name is quoted like a
// path, since it may hold control characters too.
void ConsoleReporter::listLineSkipped(std::string_view path, std::uint32_t line,
                                      std::string_view name) {
  console_.notice(quoted(path) + ", line " + std::to_string(line) + ": " + quoted(name) +
                  " is not a valid name; line skipped");
}

void ConsoleReporter::sourceLeftOut(FileKind kind, std::string_view path,
                                    std::string_view outputPath) {
  // Kinds other than List share the #include wording. For a scene the notice reads: "a.inc" cannot
  // be named in an #include line; its names are left out of "x.pov".
  const std::string_view where = kind == FileKind::List ? " cannot be written into a list file line"
                                                        : " cannot be named in an #include line";
  console_.notice(quoted(path) + std::string(where) + "; its names are left out of " +
                  quoted(outputPath));
}

// Sets the flag, unlike sourceLeftOut: here a whole file stays unwritten, not just some names in
// it.
void ConsoleReporter::sceneNotNameable(std::string_view scenePath) {
  anyFileFailed_ = true;
  console_.notice(quoted(scenePath) + " cannot be named in its INI file; not written");
}

// Printed as console lines, not as a notice, so the text stays on the console's own output even
// when there is a notice stream. The same holds for the three functions below.
void printNameRefusal(std::string_view outputPath, Console& console) {
  console.line("The name " + quoted(outputPath) + " is not allowed, because");
  console.line("it perhaps conflicts with the file \"swatcher.ini\"!");
  console.endLine();
}

void printNoNameRefusal(std::string_view path, Console& console) {
  console.line("The name " + quoted(path) + " is not allowed, because");
  console.line("it has no file name!");
  console.endLine();
}

// Takes no path, unlike its neighbours, and starts with a line feed of its own before the message.
void printTemplateRefusal(Console& console) {
  console.endLine();
  console.line("The output file and template file have the same name!");
  console.endLine();
}

void printPathTooLong(std::string_view path, Console& console) {
  console.line(">>> The path " + quoted(path) + " is too long!");
  console.endLine();
}
