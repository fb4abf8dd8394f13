// Small text and path helpers shared by the readers and writers.
#ifndef SWATCHER_BASE_TEXT_HELPERS_H_
#define SWATCHER_BASE_TEXT_HELPERS_H_

#include <cstddef>
#include <string>
#include <string_view>

// Width to which the "Written ... file" report lines shorten a path.
constexpr std::size_t kDisplayPathWidth = 58;

// Takes the next token off the front of |line|: blanks, control characters
// and bytes above 127 are skipped; then a run of letters, digits and '_', or
// one other character. The token goes into |token| (when given), cut after
// |maxLength| - 1 characters; the rest of a cut run stays in |line|. Returns
// false when |line| held no token; |line| is then empty.
bool nextToken(std::string_view& line, std::string* token, std::size_t maxLength);

// True when |text| is a POV-Ray identifier: a letter or '_', then letters,
// digits and '_'. Only such names are written into scene code.
bool isPovIdentifier(std::string_view text);

// True when |text| holds a control character (below 32, or 127): written
// into a line of a file it could end the line or change what follows.
bool hasControlCharacter(std::string_view text);

// |text| as it may be shown on a terminal: control characters in caret form
// ("^J" for a line feed, "^[" for escape, "^?" for delete), so that a name
// cannot move the cursor or change the terminal's state.
std::string terminalSafe(std::string_view text);

// Removes blanks (not tabs) at both ends of |text|.
std::string_view trimBlanks(std::string_view text);

// ASCII-only case changes.
std::string toUpperAscii(std::string_view text);
std::string toLowerAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Fits |path| into |maximum| characters by cutting the end of its directory
// and putting ".." there; a path that fits is returned unchanged.
std::string shortenForDisplay(std::string_view path, std::size_t maximum);

// True when the name part of |path|, without its extension, is "*".
bool isStarName(std::string_view path);

// |path| with its extension replaced by |extension| (added when it has none).
std::string replaceExtension(std::string_view path, std::string_view extension);

// The file name and extension of |path|, without drive and directory.
std::string fileNameOf(std::string_view path);

#endif  // SWATCHER_BASE_TEXT_HELPERS_H_
