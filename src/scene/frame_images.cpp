/*
 * Works out where a sample's tile lands in a rendered frame and what the frame files are called.
 * For the geometry, a table gives each grid its gaps and camera, and cellRect projects a tile's
 * pitch through them. For the names, the settings lines are folded in order into one NamingLines,
 * which frameNamingFor turns into a FrameNaming for frameFileName and browserShows.
 */
#include "scene/frame_images.h"

#include "base/text_helpers.h"

namespace {

// The scene's own constants: tile edge, the camera's direction length, and
// per grid the gaps, the camera's distance from the tiles' front faces and
// the width of its view.
constexpr double kTileWidth = 6.5;
constexpr double kDirectionLength = 1.35;

struct GridView {
  FrameGrid grid;
  double gapX;
  double gapY;
  double cameraDistance;
  double viewWidth;
};

// Fills |view| only when it returns true; for a layout without a grid it stays uninitialised, so
// callers must test the result before reading it.
bool gridViewFor(LayoutMode layout, GridView& view) {
  switch (layout) {
    case LayoutMode::Grid4x3: view = {{4, 3}, 0.75, 0.75, 29, 4.0 / 3}; return true;
    case LayoutMode::Grid7x5: view = {{7, 5}, 0.7, 1, 51, 4.0 / 3}; return true;
    case LayoutMode::Grid12x9: view = {{12, 9}, 0.4, 0.4, 85, 4.0 / 3}; return true;
    default: return false;
  }
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The extension POV-Ray writes for an Output_File_Type letter; empty for a
// letter it does not know, which leaves the type as it was.
std::string_view extensionForType(char letter) {
  switch (letter) {
    case 'n':
    case 'N': return ".png";
    case 'j':
    case 'J': return ".jpg";
    case 'b':
    case 'B': return ".bmp";
    case 't':
    case 'T':
    case 'c':
    case 'C': return ".tga";
    case 'p':
    case 'P': return ".ppm";
    case 'e':
    case 'E': return ".exr";
    case 'h':
    case 'H': return ".hdr";
    default: return {};
  }
}

bool isOffWord(std::string_view value) {
  std::string word = toUpperAscii(value);
  return word == "OFF" || word == "FALSE" || word == "NO" || word == "0";
}

// |type| is a view into the settings line it came from, so those lines must outlive this struct;
// |outputName| is a copy.
struct NamingLines {
  std::string_view type;
  std::string outputName;
  bool nameGiven = false;
  bool written = true;
};

void applyIniLine(std::string_view line, NamingLines& lines) {
  // The comment is cut first, so that the blanks before it are trimmed too and a line holding only
  // a comment ends up empty.
  line = line.substr(0, line.find(';'));
  line = trimBlanks(line);
  if (line.empty()) return;
  if (line[0] == '+' || line[0] == '-') {
    // Switches, one or more to a line, separated by blanks.
    while (!line.empty()) {
      std::size_t end = line.find_first_of(" \t");
      std::string_view word = line.substr(0, end);
      line = end == std::string_view::npos ? std::string_view() : trimBlanks(line.substr(end));
      if (word.size() < 2) continue;
      bool plus = word[0] == '+';
      if (word[1] == 'f' || word[1] == 'F') {
        lines.written = plus;
        // The letter counts for -F as well as +F, and an unknown one leaves the earlier type. In
        // +FN8 only the N is kept.
        if (word.size() > 2 && !extensionForType(word[2]).empty()) lines.type = word.substr(2, 1);
      } else if (plus && (word[1] == 'o' || word[1] == 'O')) {
        lines.outputName = std::string(word.substr(2));
        lines.nameGiven = true;
      }
    }
    return;
  }
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  std::string key = toUpperAscii(trimBlanks(line.substr(0, equals)));
  std::string_view value = trimBlanks(line.substr(equals + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (key == "OUTPUT_FILE_TYPE") {
    if (!value.empty() && !extensionForType(value[0]).empty()) lines.type = value.substr(0, 1);
  } else if (key == "OUTPUT_FILE_NAME") {
    lines.outputName = std::string(value);
    lines.nameGiven = true;
  } else if (key == "OUTPUT_TO_FILE") {
    lines.written = !isOffWord(value);
  }
}

}  // namespace

FrameGrid frameGridFor(LayoutMode layout) {
  GridView view;
  return gridViewFor(layout, view) ? view.grid : FrameGrid{};
}

FrameRect cellRect(LayoutMode layout, std::uint32_t cell) {
  GridView view;
  if (!gridViewFor(layout, view) || cell >= view.grid.columns * view.grid.rows) return {};
  const std::uint32_t column = cell % view.grid.columns;
  const std::uint32_t row = cell / view.grid.columns;
  const double pitchX = kTileWidth + view.gapX;
  const double pitchY = kTileWidth + view.gapY;
  // Tile centres as the scene places them (FirstX, FirstY and the steps).
  const double firstX =
      -(view.grid.columns * kTileWidth + (view.grid.columns - 1) * view.gapX) / 2 + kTileWidth / 2;
  // Y grows upwards in the scene while rows count downwards, so row 0 gets the largest y and each
  // further row subtracts a pitch.
  const double firstY =
      (view.grid.rows * kTileWidth + (view.grid.rows - 1) * view.gapY) / 2 - kTileWidth / 2;
  const double centreX = firstX + column * pitchX;
  const double centreY = firstY - row * pitchY;
  // A point of the tiles' plane projects to the view plane at the direction
  // length; the view spans viewWidth across and 1 up.
  const double scale = kDirectionLength / view.cameraDistance;
  FrameRect rect;
  // For cell 0 of the 4 x 3 grid the pitch is 7.25, centreX -10.875 and the scale 1.35 / 29, so
  // left is 0.5 - 14.5 * 0.04655 / 1.3333 = -0.00625, a little outside the frame.
  rect.left = 0.5 + (centreX - pitchX / 2) * scale / view.viewWidth;
  rect.width = pitchX * scale / view.viewWidth;
  rect.top = 0.5 - (centreY + pitchY / 2) * scale;
  rect.height = pitchY * scale;
  return rect;
}

FrameNaming frameNamingFor(std::string_view sceneBase, const std::vector<std::string>& iniLines) {
  NamingLines lines;
  // Each line is taken by reference, not copied, since lines.type may still point into it after
  // the loop.
  for (const std::string& line : iniLines) applyIniLine(line, lines);
  FrameNaming naming;
  naming.written = lines.written;
  // This must be settled before the name is handled, because the ending cut from the name below is
  // that of the chosen type.
  if (!lines.type.empty()) naming.extension = std::string(extensionForType(lines.type[0]));
  naming.base = std::string(sceneBase);
  if (lines.nameGiven && !lines.outputName.empty()) {
    std::string name = lines.outputName;
    for (char& c : name)
      if (c == '\\') c = '/';
    std::size_t slash = name.rfind('/');
    naming.directory = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    // POV-Ray drops the extension of its own type, in exactly that case.
    if (file.size() > naming.extension.size() && file.ends_with(naming.extension))
      file.resize(file.size() - naming.extension.size());
    // A name such as out/ has a directory but no file part, so the scene's own base stays.
    if (!file.empty()) naming.base = file;
  }
  return naming;
}

std::string frameFileName(const FrameNaming& naming, std::uint32_t frame,
                          std::uint32_t finalFrame) {
  std::string name = naming.directory + naming.base;
  if (finalFrame > 1) {
    std::string number = std::to_string(frame);
    // The sum is made in 64 bits, as the largest 32-bit count plus 1 would wrap to 0. For 9 frames
    // it is 10, two digits, so frame 1 becomes 01.
    std::size_t width = std::to_string(static_cast<std::uint64_t>(finalFrame) + 1).size();
    if (number.size() < width) name.append(width - number.size(), '0');
    name += number;
  }
  return name + naming.extension;
}

// Exact comparison is enough for a naming from frameNamingFor, whose extensions are in lower case.
bool browserShows(const FrameNaming& naming) {
  return naming.written &&
         (naming.extension == ".png" || naming.extension == ".jpg" || naming.extension == ".bmp");
}
