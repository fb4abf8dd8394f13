#include "collect/declaration_scanner.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/byte_search.h"
#include "base/line_reader.h"
#include "base/text_helpers.h"
#include "platform/platform.h"

namespace {

enum TokenClass : int { kOther = 0, kDeclareWord = 1, kEquals = 2, kTypeWord = 3, kIdentifier = 5 };

constexpr char kNone = '\0';

// Byte classes of the token reader: skipped (control characters, blank,
// bytes above 127), word characters, and single-character tokens.
enum ByteClass : unsigned char { kSkipped = 0, kWordByte = 1, kSingle = 2 };

struct ByteTable {
  ByteClass of[256];
  constexpr ByteTable() : of(), marks() {
    for (int c = 0; c < 256; ++c) {
      bool word =
          (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
      of[c] = word ? kWordByte : (c >= 33 && c <= 127) ? kSingle : kSkipped;
      marks[c] = c == '/' || c == '*' || c == '#';
    }
  }
  // The bytes that can open or close a comment or start a declaration.
  bool marks[256];
};

constexpr ByteTable kBytes;

ByteClass classOf(char c) { return kBytes.of[static_cast<unsigned char>(c)]; }

// The first '/', '*' or (with |withHash|) '#' from |p| on, or |end|.
const char* nextMark(const char* p, const char* end, bool withHash) {
  return findAnyOf(p, end, '/', '*', withHash ? '#' : '/', '/');
}

// POV-Ray's rgb family declares a colour without the word "color".
bool isRgbWord(std::string_view token) {
  if (!token.empty() && token[0] == 's') token.remove_prefix(1);
  if (token.substr(0, 3) != "rgb") return false;
  token.remove_prefix(3);
  return token.empty() || token == "f" || token == "t" || token == "ft";
}

// The closing double quote of a string whose text starts at |p|, or nullptr
// when the string does not end before |end|. A backslash escapes the next
// character.
const char* stringEnd(const char* p, const char* end) {
  for (; p < end; ++p) {
    if (*p == '"') return p;
    if (*p == '\\' && p + 1 < end) ++p;
  }
  return nullptr;
}

// Steps of "#declare deprecated [once] "message" NAME =".
enum DeprecatedStep : int { kNoPrefix = 0, kAfterDeprecated = 1, kAfterOnce = 2 };

// Passes reads on to another stream buffer and tells the size of each.
class MeteredReads : public std::streambuf {
 public:
  MeteredReads(std::streambuf& source, const std::function<void(std::size_t)>& afterRead)
      : source_(source), afterRead_(afterRead) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    const std::streamsize got = source_.sgetn(s, n);
    if (got > 0) afterRead_(static_cast<std::size_t>(got));
    return got;
  }
  int_type underflow() override {
    const std::streamsize got = xsgetn(&one_, 1);
    if (got <= 0) return traits_type::eof();
    setg(&one_, &one_, &one_ + 1);
    return traits_type::to_int_type(one_);
  }

 private:
  std::streambuf& source_;
  const std::function<void(std::size_t)>& afterRead_;
  char one_ = 0;
};

// Each line of a file's listing is this indent, a name and a line end.
constexpr std::string_view kListingIndent = "  ";

// Fills |scan|'s names from its listing of |found| lines, in one go now that
// the counts are known: every name is hashed once, and the set is sized once
// and kept without its index, as the catalogue keeps it.
void takeNames(FileScan& scan, std::size_t found) {
  const std::size_t framing = kListingIndent.size() + 1;
  scan.names.reserve(found, scan.listing.size() - found * framing);
  const char* p = scan.listing.data();
  const char* const end = p + scan.listing.size();
  while (p < end) {
    const char* name = p + kListingIndent.size();
    const char* lineEnd = static_cast<const char*>(std::memchr(name, '\n', end - name));
    scan.names.insert(std::string_view(name, static_cast<std::size_t>(lineEnd - name)));
    p = lineEnd + 1;
  }
  scan.names.releaseIndex();
}

}  // namespace

std::string scanText(std::istream& in, DeclarationKind kind,
                     const std::function<void(const std::string&)>& onName) {
  const std::string_view typeWord = kindWords(kind).keyword;
  const bool rgbFamily = kind == DeclarationKind::Color;
  LineReader reader(in);
  std::string candidate;
  int h1 = 0, h2 = 0, h3 = 0;
  int deprecatedStep = kNoPrefix;
  long depth = 0;
  std::uint32_t emptyLines = 0;

  while (!reader.atEnd() && emptyLines < kEmptyLineLimit) {
    // Lines without marks cannot matter while nothing is pending; pass over
    // them in bulk.
    if (depth != 0 || (h1 != kDeclareWord && h2 != kDeclareWord && h3 != kDeclareWord)) {
      if (depth == 0) h1 = h2 = h3 = kOther;
      reader.skipLinesWithoutMarks(kSourceLineLimit, emptyLines, kEmptyLineLimit);
      if (emptyLines >= kEmptyLineLimit) break;
    }
    char remembered = kNone;
    const std::string_view line = reader.nextCutLine(kSourceLineLimit);
    if (line.empty()) ++emptyLines;
    const char* p = line.data();
    const char* const end = p + line.size();
    // Lines are at most kSourceLineLimit long, so no token is ever cut here.
    for (;;) {
      // Between marks nothing can matter while no mark is remembered: in a
      // comment tokens only replace the remembered character; outside one,
      // with no declare word in the history, they cannot start a match.
      if (remembered != '/' && remembered != '*' && remembered != '#') {
        if (depth != 0) {
          p = nextMark(p, end, false);
          remembered = kNone;
        } else if (h1 != kDeclareWord && h2 != kDeclareWord && h3 != kDeclareWord) {
          p = nextMark(p, end, true);
          remembered = kNone;
          h1 = h2 = h3 = kOther;
        }
      }
      while (p < end && classOf(*p) == kSkipped) ++p;
      if (p == end) break;
      const char* start = p++;
      if (classOf(*start) == kWordByte)
        while (p < end && classOf(*p) == kWordByte) ++p;
      const std::string_view token(start, static_cast<std::size_t>(p - start));
      const char c = *start;

      if (remembered == '/' && c == '/') break;
      if (remembered == '/' && c == '*') {
        ++depth;
        remembered = kNone;
      } else if (remembered == '*' && c == '/') {
        --depth;
        remembered = kNone;
      }
      if (depth != 0) {
        remembered = c;
        continue;
      }
      int cls;
      if (classOf(c) == kSingle) {
        if (c == '"' && deprecatedStep != kNoPrefix) {
          // The message of a deprecated declaration is a string on this
          // line; past it the declaration goes on as after the declare word.
          if (const char* close = stringEnd(p, end)) {
            p = close + 1;
            remembered = c;
            deprecatedStep = kNoPrefix;
            h1 = kDeclareWord;
            h2 = h3 = kOther;
            continue;
          }
        }
        cls = c == '=' ? kEquals : kOther;
      } else if (c >= '0' && c <= '9') {
        cls = kOther;
      } else if (token == "declare" && remembered == '#') {
        cls = kDeclareWord;
      } else if (token == typeWord || (rgbFamily && isRgbWord(token))) {
        cls = kTypeWord;
      } else {
        cls = kIdentifier;
        // Only the identifier right after the declare word can be declared.
        if (h1 == kDeclareWord) candidate.assign(token);
      }
      if (cls == kIdentifier && h1 == kDeclareWord && token == "deprecated")
        deprecatedStep = kAfterDeprecated;
      else if (cls == kIdentifier && deprecatedStep == kAfterDeprecated && token == "once")
        deprecatedStep = kAfterOnce;
      else
        deprecatedStep = kNoPrefix;
      if (cls == kOther) remembered = c;
      if (cls == kTypeWord && h1 == kEquals && h2 == kIdentifier && h3 == kDeclareWord)
        onName(candidate);
      h3 = h2;
      h2 = h1;
      h1 = cls;
    }
  }
  return reader.failure();
}

FileScan scanFile(FileSystem& fs, const std::string& path, DeclarationKind kind,
                  const std::function<void(std::size_t)>& afterRead) {
  FileScan scan;
  const std::unique_ptr<std::istream> in = fs.openForReading(path);
  if (!in) {
    scan.openFailure = fs.openFailure();
    return scan;
  }
  std::size_t found = 0;
  auto onName = [&scan, &found](const std::string& name) {
    scan.listing.append(kListingIndent).append(name).push_back('\n');
    ++found;
  };
  std::string failure;
  if (afterRead) {
    MeteredReads metered(*in->rdbuf(), afterRead);
    std::istream meteredIn(&metered);
    failure = scanText(meteredIn, kind, onName);
  } else {
    // A stream costs as much to set up as a small file costs to scan.
    failure = scanText(*in, kind, onName);
  }
  if (!failure.empty()) {
    scan = FileScan();
    scan.failure = std::move(failure);
    return scan;
  }
  takeNames(scan, found);
  return scan;
}

void makeStoredSourcePath(std::string& path) {
  platform::makeAbsolute(path);
  path = platform::storedPathCase(path);
}

bool recordScan(std::string& path, FileScan& scan, TIncludesListList& catalogue, Reporter& reporter,
                bool pathIsStored) {
  if (!scan.failure.empty()) reporter.readFailed(path, scan.failure);
  if (!scan.openFailure.empty()) reporter.openFailed(path, scan.openFailure);
  if (scan.listing.empty()) return false;
  if (!pathIsStored) makeStoredSourcePath(path);
  reporter.sourceListed(path, scan.listing);
  catalogue.addNames("", std::move(path), std::move(scan.names));
  return true;
}
