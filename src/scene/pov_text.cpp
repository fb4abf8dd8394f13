#include "scene/pov_text.h"

std::string povIncludeName(std::string_view path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string povString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

const SceneWords& sceneWords(bool colorMode) {
  static const SceneWords texture{"TextureNr", "TexturesCount", "TextureFile", "TextureName",
                                  "texture"};
  static const SceneWords color{"ColorNr", "ColorsCount", "ColorFile", "ColorName", "color"};
  return colorMode ? color : texture;
}
