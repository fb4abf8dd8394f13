#include "scene/template_merge.h"

#include <algorithm>

#include "base/text_helpers.h"

bool TemplateLines::next(std::string_view& line) {
  if (!pending_) {
    if (!reader_.readWholeLine(line_)) return false;
    pos_ = 0;
    pending_ = true;
  }
  std::size_t length = std::min(line_.size() - pos_, kTextLineLimit);
  line = std::string_view(line_).substr(pos_, length);
  pos_ += length;
  if (pos_ >= line_.size()) pending_ = false;
  return true;
}

bool isMarkerLine(std::string_view line) {
  return toUpperAscii(line).find("#INCLUDE SWATCHER") != std::string::npos;
}

void copyTemplateUntilMarker(std::ostream& out, TemplateLines& lines) {
  long depth = 0;
  std::string_view line;
  std::string token;
  while (lines.next(line)) {
    if (depth == 0 && isMarkerLine(line)) return;
    out << line << '\n';
    // A '/' or '*' may belong to two pairs: "/*/" opens and closes a comment.
    char previous = '\0';
    std::string_view rest = line;
    while (nextToken(rest, &token, kTextLineLimit + 1)) {
      char c = token[0];
      if (previous == '/' && c == '/') break;
      if (previous == '/' && c == '*') ++depth;
      if (previous == '*' && c == '/') --depth;
      previous = c;
    }
  }
}
