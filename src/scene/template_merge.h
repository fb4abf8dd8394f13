// Copying the user's template into a scene file up to its marker line, a
// line containing "#include swatcher" outside block comments.
#ifndef SWATCHER_SCENE_TEMPLATE_MERGE_H_
#define SWATCHER_SCENE_TEMPLATE_MERGE_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "base/line_reader.h"

// The lines of a template; a line longer than the text line limit comes in
// pieces, each a line of its own.
class TemplateLines {
 public:
  explicit TemplateLines(std::istream& in) : reader_(in) {}
  // Returns false at the end of the template.
  bool next(std::string_view& line);
  // The system's reason when reading the template failed, else "".
  const std::string& failure() const { return reader_.failure(); }

 private:
  LineReader reader_;
  std::string line_;
};

// True when |line| holds the marker text, in any letter case.
bool isMarkerLine(std::string_view line);

// Copies lines to |out| until the marker line (read and dropped) or the end.
void copyTemplateUntilMarker(std::ostream& out, TemplateLines& lines);

// What a template holds of its marker: whether it has a marker line where
// copyTemplateUntilMarker stops, and the number of the first line before it
// that has the marker quoted, '#include "swatcher"' (0: none); a quoted one
// is not a marker.
struct TemplateMarker {
  bool found = false;
  std::uint32_t quotedLine = 0;
};
TemplateMarker findTemplateMarker(TemplateLines& lines);

#endif  // SWATCHER_SCENE_TEMPLATE_MERGE_H_
