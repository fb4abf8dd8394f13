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

// True when at least one ordinary, visible file matches |path| (wildcards
// allowed).
bool fileExists(std::string_view path);

// |path| with its extension replaced by |extension| (added when it has none).
std::string replaceExtension(std::string_view path, std::string_view extension);

// The file name and extension of |path|, without drive and directory.
std::string fileNameOf(std::string_view path);

// True when two paths name one file: equal texts, equal absolute forms, or
// one existing file.
bool namesSameFile(std::string_view a, std::string_view b);

#endif  // SWATCHER_BASE_TEXT_HELPERS_H_
