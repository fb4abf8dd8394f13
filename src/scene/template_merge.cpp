#include "scene/template_merge.h"

#include "base/text_helpers.h"

bool TemplateLines::next(std::string_view& line) {
  if (!reader_.readLinePiece(line_, kTextLineLimit)) return false;
  line = line_;
  return true;
}

bool isMarkerLine(std::string_view line) {
  return toUpperAscii(line).find("#INCLUDE SWATCHER") != std::string::npos;
}

namespace {

// Follows the block comments of a template line by line.
class CommentDepth {
 public:
  bool outside() const { return depth_ == 0; }
  void take(std::string_view line) {
    // A '/' or '*' may belong to two pairs: "/*/" opens and closes a comment.
    char previous = '\0';
    std::string_view rest = line;
    while (nextToken(rest, &token_, kTextLineLimit + 1)) {
      char c = token_[0];
      if (previous == '/' && c == '/') break;
      if (previous == '/' && c == '*') ++depth_;
      if (previous == '*' && c == '/') --depth_;
      previous = c;
    }
  }

 private:
  long depth_ = 0;
  std::string token_;
};

// True when |line| holds "#include" followed by a quoted name that begins
// with "swatcher", in any letter case.
bool holdsQuotedMarker(std::string_view line) {
  const std::string upper = toUpperAscii(line);
  for (std::size_t at = upper.find("#INCLUDE"); at != std::string::npos;
       at = upper.find("#INCLUDE", at + 1)) {
    std::size_t pos = at + 8;
    while (pos < upper.size() && (upper[pos] == ' ' || upper[pos] == '\t')) ++pos;
    if (upper.compare(pos, 9, "\"SWATCHER") == 0) return true;
  }
  return false;
}

}  // namespace

void copyTemplateUntilMarker(std::ostream& out, TemplateLines& lines) {
  CommentDepth comments;
  std::string_view line;
  while (lines.next(line)) {
    if (comments.outside() && isMarkerLine(line)) return;
    out << line << '\n';
    comments.take(line);
  }
}

TemplateMarker findTemplateMarker(TemplateLines& lines) {
  TemplateMarker marker;
  CommentDepth comments;
  std::string_view line;
  for (std::uint32_t number = 1; lines.next(line); ++number) {
    if (comments.outside() && isMarkerLine(line)) {
      marker.found = true;
      return marker;
    }
    if (marker.quotedLine == 0 && comments.outside() && holdsQuotedMarker(line))
      marker.quotedLine = number;
    comments.take(line);
  }
  return marker;
}
