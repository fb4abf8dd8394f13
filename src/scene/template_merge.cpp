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
